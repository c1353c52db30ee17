#include <gtest/gtest.h>
#include "vantor/Res.h"
TEST(Res, Placeholder) {}
