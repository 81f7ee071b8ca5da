#pragma once
// The engine tests' precompiled header: Qt Core, GoogleTest and GoogleMock.
#include "sxa_pch_core.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
