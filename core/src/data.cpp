/*
 * Defines the destructor of Data out of line, with the default body.
 */
#include <core_shared/data.hpp>

Data::~Data() = default;
