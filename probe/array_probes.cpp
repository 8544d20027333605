/*
 * Every probe turns its Python arguments into the library's Array and then makes one library call
 * or one array_tests helper call on it. arrayFrom is used where None and str must pass as well,
 * and the Array constructor where only a NumPy array is taken. An element type arrives as a name;
 * visitTypeNamed hands the lambda a value whose nested type is the matching C++ type, which picks
 * the template instance and the type the Python value is cast to. Probes that return nothing can
 * report only by raising; the comparison probes return a tuple.
 */
#include "probe/array_probes.hpp"

#include "array/expected_errors.hpp"
#include "module/element_types.hpp"
#include "module/typed_registration.hpp"
#include "probe/type_dispatch.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// None gives the None array, a str a text array, a NumPy array an Array over it.
Array arrayFrom(const py::object& value)
{
    if (value.is_none()) {
        return Array();
    }
    // Tested before the NumPy conversion below, so a str builds a text array instead of being
    // handed to py::array.
    if (py::isinstance<py::str>(value)) {
        return Array(value.cast<std::string>());
    }
    return Array(py::array(value));
}

void haveDataOfType(const std::string& typeName, const py::array& array)
{
    const Array checked(array);
    visitTypeNamed(AllTypes{}, typeName, [&](auto element) {
        checked.must().haveDataOfType<typename decltype(element)::type>();
    });
}

// `raised` names the class that the provoked call throws with `message`: "type_error",
// "value_error", or "" for a call that returns.
void expectTypeErrorFrom(const std::string& raised, const std::string& message, const std::string& expected, bool whole)
{
    // For "type_error" or "value_error" the lambda throws that class with `message`. Any other
    // text, the empty one included, makes it return, so the helper's handling of a call that does
    // not throw can be probed too.
    const auto provoke = [&] {
        if (raised == "type_error") {
            throw py::type_error(message);
        }
        if (raised == "value_error") {
            throw py::value_error(message);
        }
    };
    // `whole` picks full equality or a prefix match: with message "bad size: 3" and expected "bad
    // size", only whole == false accepts.
    if (whole) {
        array_tests::expectTypeError(provoke, array_tests::messageEqualTo(expected));
    } else {
        array_tests::expectTypeError(provoke, array_tests::messageStartingWith(expected));
    }
}

// One template serves scalar and Array operands. An unknown operation text raises value_error
// before `target` is touched.
template <class Operand>
void applyInPlace(Array& target, const std::string& operation, const Operand& operand)
{
    if (operation == "+") {
        target += operand;
    } else if (operation == "-") {
        target -= operand;
    } else if (operation == "*") {
        target *= operand;
    } else if (operation == "/") {
        target /= operand;
    } else {
        throw py::value_error("no in-place operation '" + operation + "'");
    }
}

// Both answers come from separate operator calls, so a probe sees when != is not the negation of
// ==.
py::tuple answers(bool equal, bool different) { return py::make_tuple(equal, different); }

}  // namespace

void defineArrayProbes(py::module_& module)
{
    module.def("have_data_of_type", &haveDataOfType, py::arg("type_name"), py::arg("array"));
    // Takes py::object, unlike its neighbours, so None and str also reach the check through
    // arrayFrom.
    module.def("have_data_of_dimensions", [](const py::object& array, size_t expected) {
        arrayFrom(array).must().haveDataOfDimensions(expected);
    });
    module.def("have_same_size_as_vector",
               [](const py::array& array, const std::vector<float>& other) { Array(array).must().haveSameSizeAs(other); });
    module.def("have_same_size_as_array",
               [](const py::array& array, const py::array& other) { Array(array).must().haveSameSizeAs(Array(other)); });
    // The second argument is py::array_t<int>, which pybind11 converts from other dtypes by
    // default, so a float64 array of the same size is accepted too.
    module.def("have_same_size_as_pyarray", [](const py::array& array, const py::array_t<int>& other) {
        Array(array).must().haveSameSizeAs(other);
    });

    module.def("expect_type_error", &expectTypeErrorFrom, py::arg("raised"), py::arg("message"), py::arg("expected"),
               py::arg("whole"));
    module.def("expect_size_check_to_accept_then_refuse",
               [](const py::array& array, const std::vector<float>& sameSize, const std::vector<float>& otherSize) {
                   array_tests::expectSizeCheckToAcceptThenRefuse(
                       Array(array), [&] { return sameSize; }, [&] { return otherSize; });
               });

    // The answers of == and != as a tuple.
    module.def("compare", [](const py::object& a, const py::object& b) {
        const Array left = arrayFrom(a);
        const Array right = arrayFrom(b);
        return answers(left == right, left != right);
    });
    module.def("compare_with_text", [](const py::object& array, const std::string& text) {
        const Array left = arrayFrom(array);
        return answers(left == text, left != text);
    });
    module.def("compare_with_scalar", [](const py::object& array, const std::string& typeName, const py::object& value) {
        const Array left = arrayFrom(array);
        py::tuple result;
        visitTypeNamed(AllTypes{}, typeName, [&](auto element) {
            // The comparison runs against a value of the named C++ type, not a Python int or
            // float; a value that does not convert makes the cast raise.
            const auto scalar = value.cast<typename decltype(element)::type>();
            result = answers(left == scalar, left != scalar);
        });
        return result;
    });

    module.def("assign_scalar", [](const py::object& array, const std::string& typeName, const py::object& value) {
        Array target = arrayFrom(array);
        visitTypeNamed(AllTypes{}, typeName,
                       [&](auto element) { target = value.cast<typename decltype(element)::type>(); });
    });
    module.def("in_place_with_scalar",
               [](const py::object& array, const std::string& operation, const std::string& typeName, const py::object& value) {
                   Array target = arrayFrom(array);
                   // Only NumericTypes is dispatched here, so in-place arithmetic is never
                   // instantiated for the other types of AllTypes.
                   visitTypeNamed(NumericTypes{}, typeName, [&](auto element) {
                       applyInPlace(target, operation, value.cast<typename decltype(element)::type>());
                   });
               });
    module.def(
        "print_array", [](const py::object& array, size_t maxLength) { arrayFrom(array).print(maxLength); },
        py::arg("array"), py::arg("max_length") = 80);
    // The right operand also goes through arrayFrom, so None and str are accepted on either side.
    module.def("in_place_with_array", [](const py::object& array, const std::string& operation, const py::object& other) {
        Array target = arrayFrom(array);
        applyInPlace(target, operation, arrayFrom(other));
    });

    // Array::print, which writes to the process's standard output.
    module.def("print_array", [](const py::object& array, size_t maxLength) { arrayFrom(array).print(maxLength); },
               py::arg("array"), py::arg("max_length"));
}
