// A test that asks an Array through a reference calls hasString, isNone or isScalar through
// the array's vtable, whose entries a library linked with -Bsymbolic-functions binds to its
// own definitions. The vtable is emitted with Array's key function, clone: defining clone
// here puts a second vtable in this object, ahead of the library's in the process's search
// order, so that every constructor, the library's included, stores this one, whose entries are
// the replacements in this object.

#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <memory>

std::shared_ptr<Data> Array::clone() const
{
    static const auto library = planted::library<std::shared_ptr<Data> (*)(const Array*)>("_ZNK5Array5cloneEv");
    return library(this);
}
