/*
 * Gives HolderBase its destructor out of line, with the default behaviour.
 */
#include "core/providers/holder.h"

HolderBase::~HolderBase() = default;
