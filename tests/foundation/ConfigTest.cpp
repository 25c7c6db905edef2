#include "foundation/Config.h"

#include <gtest/gtest.h>
