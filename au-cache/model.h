#pragma once
// The object model of the cache store, built in code.

#include <memory>

#include "platform/coredata/object_model.h"

std::shared_ptr<const platform::coredata::ObjectModel> PLVBuildObjectModel();
