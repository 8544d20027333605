#pragma once

#include <core_shared/api.hpp>
#include <core_shared/data.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// An n-dimensional array whose elements live in a NumPy array object. Copies share the
// NumPy array, so a write through one copy is seen through all of them.
class CORE_API Array : public Data {
public:
    class Assertions;

    // The None array: no NumPy object at all, so it can be made without the interpreter.
    Array();
    // A one-element text array holding `text` byte for byte.
    Array(const std::string& text);
    // Wraps `array` itself: no copy, the elements stay where they are.
    Array(const pybind11::array& array);
    // Shares `other`'s NumPy array.
    Array(const Array& other);

    virtual ~Array() {}

    Array& operator=(const Array& other)
    {
        if (numpyArray.ptr() != other.numpyArray.ptr()) {
            pybind11::handle previous = numpyArray.release();
            numpyArray = pybind11::reinterpret_borrow<pybind11::array>(other.numpyArray);
            previous.dec_ref();
        }
        dims = other.dims;
        count = other.count;
        extents = other.extents;
        byteStrides = other.byteStrides;
        return *this;
    }

    size_t dimensions() const { return dims; }
    size_t size() const { return count; }
    std::vector<size_t> shape() const { return extents; }
    // Distance in bytes between neighbouring elements along each dimension.
    std::vector<size_t> strides() const { return byteStrides; }
    pybind11::array pyArray() const { return numpyArray; }

    std::shared_ptr<Data> clone() const override;
    // True for an array of text elements that has at least one element.
    bool hasString() const override;
    // True for the None array and for an array without elements.
    bool isNone() const override;
    // True for exactly one element that is not text.
    bool isScalar() const override;

    bool isContiguous() const;
    bool isContiguousInStyleC() const;
    bool isContiguousInStyleFortran() const;
    template <class T>
    bool hasDataOfType() const;

    // Position in memory, counted in elements, of the element at `index`.
    size_t getFlatIndex(const std::vector<size_t>& index) const;
    // The text of a one-element text array, as UTF-8; other arrays are refused.
    std::string extractString() const;

    // A one-element view of the element at memory position `index`, sharing its memory.
    Array operator[](unsigned long index) const;
    // The element at memory position `index`, in the array's own memory. Refused unless the
    // array is contiguous, writable and aligned for T.
    template <class T>
    T& getItemAtIndex(const unsigned long& index);

    // Writable pointer to the first element, after checking type, writability, contiguity
    // and alignment.
    template <class T>
    T* getPointerOfDataSafely();
    // Pointer to the first element in memory; the element type is taken on trust.
    template <class T>
    T* getPointerOfModifiableDataFast();
    template <class T>
    const T* getPointerOfReadOnlyDataFast() const;
    template <class T, pybind11::ssize_t Dims>
    pybind11::detail::unchecked_reference<T, Dims> getAccessorOfReadOnlyData() const;
    template <class T, pybind11::ssize_t Dims>
    pybind11::detail::unchecked_mutable_reference<T, Dims> getAccessorOfModifiableData();

    // Arrays are equal when they hold as many elements with the same values in row-major
    // order, whatever their element types, shapes and memory layouts; text arrays likewise
    // when they hold the same texts. A text equals an array of that one text.
    bool operator==(const Array& other) const;
    bool operator!=(const Array& other) const;
    bool operator==(const std::string& text) const;
    bool operator!=(const std::string& text) const;
    // Equal to a scalar when every element equals it.
    template <class T>
    bool operator==(const T& value) const;
    template <class T>
    bool operator!=(const T& value) const;

    // Sets every element to `value`.
    template <class T>
    Array& operator=(const T& value);

    // In-place arithmetic with a scalar, or element by element with another Array
    // (explicit specialisations below).
    template <class T>
    Array& operator+=(const T& value);
    template <class T>
    Array& operator-=(const T& value);
    template <class T>
    Array& operator*=(const T& value);
    template <class T>
    Array& operator/=(const T& value);

    // "None", the text of a one-element text array, or the elements (numbers or texts) in
    // row-major order as "[ 1 2 3 ]" and a line feed, cut around "..." to `maxLength`
    // characters when longer. print writes it to std::cout.
    std::string getPrintString(const size_t& maxLength = 80) const;
    void print(const size_t& maxLength = 80) const;

    const Assertions& must() const;

private:
    pybind11::array numpyArray;
    size_t dims;
    size_t count;
    std::vector<size_t> extents;
    std::vector<size_t> byteStrides;
    std::shared_ptr<Assertions> assertions;
};

template <>
Array& Array::operator+=<Array>(const Array& other);
template <>
Array& Array::operator-=<Array>(const Array& other);
template <>
Array& Array::operator*=<Array>(const Array& other);
template <>
Array& Array::operator/=<Array>(const Array& other);

// Checks on an array that throw a pybind11 exception with an English message on failure.
class CORE_API Array::Assertions {
public:
    explicit Assertions(const Array* checked) : array(checked) {}

    const Array* array;

    // Compiled by the users of the class, for the types they check.
    template <class T>
    void haveDataOfType() const;
    template <class U>
    void haveSameSizeAs(const U& other) const;

    void haveDataOfDimensions(size_t expected) const
    {
        if (array->dimensions() == expected) {
            return;
        }
        throw pybind11::type_error("Expected dimensions: " + std::to_string(expected) + ", but got: "
                                   + std::to_string(array->dimensions()));
    }

    // A scalar of type T may be written into the array: it holds no text and its elements
    // are of type T.
    template <class T>
    void haveValidDataTypeForSettingScalar() const;
};
