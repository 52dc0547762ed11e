#pragma once

#include "support/demo_fixture.h"
