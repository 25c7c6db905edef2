// The test programs' common headers, compiled once: the program's own set, the test frameworks,
// and the QString printer every test file sees first.
#pragma once

#include "cmake/Precompilado.h"

#include <QtTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/MostraQString.h"
