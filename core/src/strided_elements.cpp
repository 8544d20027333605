// Row-major positions in strided element blocks, shared by every operation that reads or
// writes the elements of an array one by one.

#include "element_types.hpp"

#include <utility>

namespace core_detail {

size_t StridedBlock::count() const
{
    size_t product = 1;
    for (pybind11::ssize_t extent : shape) {
        product *= static_cast<size_t>(extent);
    }
    return product;
}

StridedBlock stridedBlockOf(const pybind11::array& array)
{
    StridedBlock block;
    for (pybind11::ssize_t axis = 0; axis < array.ndim(); ++axis) {
        block.shape.push_back(array.shape(axis));
        block.strides.push_back(array.strides(axis));
    }
    return block;
}

RowMajorCursor::RowMajorCursor(StridedBlock block, size_t position)
    : layout(std::move(block)), index(layout.shape.size(), 0)
{
    // A block without elements has no position to take.
    if (layout.count() == 0) {
        return;
    }
    for (size_t axis = layout.shape.size(); axis > 0;) {
        --axis;
        const auto extent = static_cast<size_t>(layout.shape[axis]);
        index[axis] = static_cast<pybind11::ssize_t>(position % extent);
        position /= extent;
        byteOffset += index[axis] * layout.strides[axis];
    }
}

// After the last element comes the first again; callers count the elements they visit.
void RowMajorCursor::next()
{
    for (size_t axis = layout.shape.size(); axis > 0;) {
        --axis;
        if (++index[axis] < layout.shape[axis]) {
            byteOffset += layout.strides[axis];
            return;
        }
        index[axis] = 0;
        byteOffset -= layout.strides[axis] * (layout.shape[axis] - 1);
    }
}

void RowMajorCursor::previous()
{
    for (size_t axis = layout.shape.size(); axis > 0;) {
        --axis;
        if (index[axis] > 0) {
            --index[axis];
            byteOffset -= layout.strides[axis];
            return;
        }
        index[axis] = layout.shape[axis] - 1;
        byteOffset += layout.strides[axis] * (layout.shape[axis] - 1);
    }
}

}  // namespace core_detail
