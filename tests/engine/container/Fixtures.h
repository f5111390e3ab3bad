#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/container/DiContainer.h"
#include "engine/container/IDisposable.h"
#include "engine/container/IFactory.h"
#include "engine/container/IInitializable.h"

// Small services for the container's tests. They write what happens to them into a journal, so a
// test can check order of construction, initialization and disposal.
namespace quendle::tests::container {

using engine::container::IDisposable;
using engine::container::IInitializable;

class Journal {
public:
    void Write(std::string entry) { _entries.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return _entries; }

private:
    std::vector<std::string> _entries;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

class Clock : public IClock {
public:
    int Now() const override { return 42; }
};

class IStore {
public:
    virtual ~IStore() = default;
    virtual std::shared_ptr<IClock> ClockUsed() const = 0;
};

class Store : public IStore {
public:
    explicit Store(std::shared_ptr<IClock> clock) : _clock(std::move(clock)) {}
    std::shared_ptr<IClock> ClockUsed() const override { return _clock; }

private:
    std::shared_ptr<IClock> _clock;
};

class INamed {
public:
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

class Named : public INamed {
public:
    explicit Named(std::string name) : _name(std::move(name)) {}
    std::string Name() const override { return _name; }

private:
    std::string _name;
};

// A service with a constructor of three dependencies of three kinds.
class Service {
public:
    Service(std::shared_ptr<IClock> clock, const std::shared_ptr<IStore>& store,
            std::shared_ptr<INamed> named)
        : clock(std::move(clock)), store(store), named(std::move(named)) {}

    std::shared_ptr<IClock> clock;
    std::shared_ptr<IStore> store;
    std::shared_ptr<INamed> named;
};

}  // namespace quendle::tests::container
