#pragma once

#include "logger/ILogger.h"

namespace quendle::modules::ads_service {

/// The logger the ads module writes through: the logger contract with nothing added, so the
/// module's own gate can be injected wherever the module logs.
class IAdsLogger : public logger::ILogger {};

}  // namespace quendle::modules::ads_service
