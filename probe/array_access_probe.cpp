#include "probe/array_access_probe.hpp"

#include "array/accessor_tests.hpp"
#include "array/flat_index_tests.hpp"
#include "array/pointer_checks.hpp"
#include "module/element_types.hpp"
#include "probe/type_dispatch.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

template <class T>
void checkAccessor(const py::array& wrapped, const py::array& accessed, const py::list& values)
{
    if (!py::array_t<T>::check_(accessed)) {
        throw py::type_error("the accessed array holds " + py::repr(accessed.dtype()).cast<std::string>()
                             + ", not the element type of the array");
    }
    const Array array(wrapped);
    const Array accessedArray(accessed);
    array_tests::requireAccessorAgreesWithFlatIndex(array, accessedArray.getAccessorOfReadOnlyData<T, 2>(),
                                                    values.cast<std::vector<T>>(), accessed);
}

// Compares what an accessor over `accessed` reads with `values` at the flat indices of an
// Array over `wrapped`; both arrays hold the same element type, one of the numeric types.
template <class... T>
void checkAccessorOfElementType(TypeList<T...>, const py::array& wrapped, const py::array& accessed,
                                const py::list& values)
{
    const bool checked = ((py::array_t<T>::check_(wrapped) && (checkAccessor<T>(wrapped, accessed, values), true))
                          || ...);
    if (!checked) {
        throw py::type_error("no numeric element type matches " + py::repr(wrapped.dtype()).cast<std::string>());
    }
}

// Reads the element at memory position `index` through one of the library's typed accessors,
// after writing `value` through it when one is given.
template <class T>
T elementThrough(Array& array, const std::string& accessor, unsigned long index, const py::object& value)
{
    const bool writes = !value.is_none();
    if (accessor == "getItemAtIndex") {
        T& element = array.getItemAtIndex<T>(index);
        if (writes) {
            element = value.cast<T>();
        }
        return element;
    }
    if (accessor == "getPointerOfDataSafely") {
        T* elements = array.getPointerOfDataSafely<T>();
        if (writes) {
            elements[index] = value.cast<T>();
        }
        return elements[index];
    }
    const auto at = static_cast<py::ssize_t>(index);
    if (accessor == "getAccessorOfModifiableData") {
        auto elements = array.getAccessorOfModifiableData<T, 1>();
        if (writes) {
            elements(at) = value.cast<T>();
        }
        return elements(at);
    }
    if (accessor == "getAccessorOfReadOnlyData") {
        if (writes) {
            throw py::value_error("getAccessorOfReadOnlyData gives no way to write");
        }
        return array.getAccessorOfReadOnlyData<T, 1>()(at);
    }
    throw py::value_error("no accessor named '" + accessor + "'");
}

// The check of the data pointer tests on a pointer `offset` bytes past the data of an array
// made in Python, or on a null pointer when no offset is given.
void pointerCheck(const std::string& typeName, const py::array& wrapped, const py::object& offset, bool read)
{
    const Array array(wrapped);
    visitTypeNamed(AllTypes{}, typeName, [&](auto element) {
        using T = typename decltype(element)::type;
        const T* pointer = nullptr;
        if (!offset.is_none()) {
            const auto address = reinterpret_cast<std::uintptr_t>(wrapped.data()) + offset.cast<py::ssize_t>();
            pointer = reinterpret_cast<const T*>(address);
        }
        array_tests::requireTwoElementsBehind(array, pointer, read);
    });
}

}  // namespace

void defineArrayAccessProbes(py::module_& module)
{
    module.def(
        "accessor_agrees_with_flat_index",
        [](const py::array& wrapped, const py::array& accessed, const py::list& values) {
            checkAccessorOfElementType(NumericTypes{}, wrapped, accessed, values);
        },
        py::arg("array"), py::arg("accessed"), py::arg("values"));
    module.def("pointer_check", &pointerCheck, py::arg("type_name"), py::arg("array"), py::arg("offset"),
               py::arg("read"));
    module.def(
        "flat_indices_of_order",
        [](const py::array& wrapped, char order) { array_tests::requireFlatIndicesOfOrder(Array(wrapped), order); },
        py::arg("array"), py::arg("order"));
    module.def(
        "element_through",
        [](const std::string& accessor, const std::string& typeName, const py::array& wrapped, const py::object& value,
           unsigned long index) {
            Array array(wrapped);
            return visitTypeNamed(AllTypes{}, typeName, [&](auto element) -> py::object {
                return py::cast(elementThrough<typename decltype(element)::type>(array, accessor, index, value));
            });
        },
        py::arg("accessor"), py::arg("type_name"), py::arg("array"), py::arg("value") = py::none(), py::arg("index") = 0);
    // The library's flat index of `index`; None gives the None array.
    module.def(
        "flat_index",
        [](const std::optional<py::array>& wrapped, const std::vector<size_t>& index) {
            return (wrapped ? Array(*wrapped) : Array()).getFlatIndex(index);
        },
        py::arg("array"), py::arg("index"));
    // The NumPy array of the library's element view at memory position `index`.
    module.def(
        "element_view", [](const py::array& wrapped, unsigned long index) { return Array(wrapped)[index].pyArray(); },
        py::arg("array"), py::arg("index"));
}
