/*
 * Defines the destructor of the holders' common base out of line.
 */
#include "core/sesiune/holder.h"

HolderBase::~HolderBase() = default;
