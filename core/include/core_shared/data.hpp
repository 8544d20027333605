#pragma once

#include <core_shared/api.hpp>

#include <memory>

// The data a node carries. Array is the one kind the library provides.
class CORE_API Data {
public:
    virtual ~Data();

    // A copy of the same kind; a node keeps a copy of the data it is given.
    virtual std::shared_ptr<Data> clone() const = 0;

    virtual bool hasString() const = 0;
    virtual bool isNone() const = 0;
    virtual bool isScalar() const = 0;
};
