#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/container/DiContainer.h"

namespace quendle::engine::container {

/// Where every object of a composition comes from, read from the containers' own records: one
/// row per registration and per open generic, container by container in the order added, each
/// in install order. Types are named by their short names, a name longer than a column should
/// be with its deepest template arguments as "...".
///
///   context  installer                     lifetime            implementation  contracts
///   project  LoggerInstaller               transient (method)  ILogger         ILogger
///   scene    RuntimeStateMachineInstaller  single              StateFactory    IStateFactory
///   scene    StorageInstaller              single              PrefsStorage    IStorage
///
/// The lifetime is the registration's ("single", "transient", "instance"), marked "(method)"
/// when a method makes its objects (the implementation is then the bound type); an open generic
/// is "open generic", named "StateMachine<...>". A registration made outside any installer
/// shows "(direct)", a container no context has named "-"; one that only some consumers see
/// lists them after its contracts ("LoginSettings for QuendleLoginService").
class RegistrationTable {
public:
    static constexpr const char* DirectInstaller = "(direct)";

    struct Row {
        std::string context;
        std::string installer;
        std::string lifetime;
        std::string implementation;
        std::string contracts;
        bool operator==(const Row&) const = default;
    };

    /// Adds the container's rows (not its parent's) after those already added.
    void Add(const DiContainer& container);

    [[nodiscard]] const std::vector<Row>& Rows() const { return _rows; }

    /// A header line, then one line per row, the columns aligned (the last one is not padded).
    void Write(std::ostream& out) const;

private:
    std::vector<Row> _rows;
};

}  // namespace quendle::engine::container
