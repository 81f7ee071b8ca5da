#pragma once
// The tests' precompiled header: the program's, with GoogleTest and GoogleMock.
#include "sxa_pch.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
