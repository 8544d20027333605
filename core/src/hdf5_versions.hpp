#pragma once

// Private to the library: the HDF5 calls whose interface HDF5 1.12 changed, each on the
// interface of the HDF5 the library is built with. Since 1.12 HDF5 knows an object of a file
// by a token where it knew it by address, and gives link and object information in structures
// that hold one; the 1.10 calls are deprecated there.

#include <hdf5.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

// Each call as the library names it, then its HDF5 function before 1.12 and since.
// faults/imported_calls fails the function of this HDF5 under its name before 1.12.
#define CORE_IO_VERSIONED_HDF5_CALLS(CALL)                                \
    CALL(listLinks, H5Literate, H5Literate2)                              \
    CALL(getLinkInfo, H5Lget_info, H5Lget_info2)                          \
    CALL(getObjectInfo, H5Oget_info2, H5Oget_info3)                       \
    CALL(getObjectInfoByName, H5Oget_info_by_name2, H5Oget_info_by_name3) \
    CALL(openObjectAt, H5Oopen_by_addr, H5Oopen_by_token)

#if H5_VERSION_GE(1, 12, 0)
#define CORE_IO_HDF5_OF_THIS_VERSION(before112, since112) since112
#else
#define CORE_IO_HDF5_OF_THIS_VERSION(before112, since112) before112
#endif

namespace core_io::hdf5 {

using LinkInfo = CORE_IO_HDF5_OF_THIS_VERSION(H5L_info_t, H5L_info2_t);
using ObjectInfo = CORE_IO_HDF5_OF_THIS_VERSION(H5O_info_t, H5O_info2_t);
// Where an object is in its file, which names it there for good.
using ObjectPlace = CORE_IO_HDF5_OF_THIS_VERSION(haddr_t, H5O_token_t);

inline ObjectPlace placeIn(const ObjectInfo& info) { return info.CORE_IO_HDF5_OF_THIS_VERSION(addr, token); }
inline ObjectPlace noPlace() { return CORE_IO_HDF5_OF_THIS_VERSION(HADDR_UNDEF, H5O_TOKEN_UNDEF); }

// Byte for byte: a token is a value of fixed size, which HDF5's own H5O_IS_TOKEN_UNDEF compares
// so too.
inline bool samePlace(const ObjectPlace& one, const ObjectPlace& other)
{
    return std::memcmp(&one, &other, sizeof(ObjectPlace)) == 0;
}

struct SamePlace {
    bool operator()(const ObjectPlace& one, const ObjectPlace& other) const { return samePlace(one, other); }
};

struct PlaceHash {
    size_t operator()(const ObjectPlace& place) const
    {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&place), sizeof place));
    }
};

template <class Value>
using ByPlace = std::unordered_map<ObjectPlace, Value, PlaceHash, SamePlace>;

// Calls, not pointers to the functions: a call goes through the library's import slot of its
// function, which faults/imported_calls rewrites; a pointer stored in the library would not.
#define CORE_IO_FORWARD_HDF5_CALL(call, before112, since112)                    \
    template <class... Arguments>                                               \
    auto call(Arguments... arguments)                                           \
    {                                                                           \
        return CORE_IO_HDF5_OF_THIS_VERSION(before112, since112)(arguments...); \
    }
CORE_IO_VERSIONED_HDF5_CALLS(CORE_IO_FORWARD_HDF5_CALL)
#undef CORE_IO_FORWARD_HDF5_CALL

}  // namespace core_io::hdf5
