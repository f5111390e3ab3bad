/*
 * Flattens a container's registrations and open generics into rows of text, then prints the rows
 * as aligned columns. `Add` takes its data from the container at the time of the call and stores
 * finished strings, so later registrations do not show up in rows already added. The helpers above
 * it each build one cell, shortening long type names and putting a placeholder where a name is
 * empty.
 */
#include "engine/container/RegistrationTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace quendle::engine::container {

namespace {

// A type's name that fits a column: past the limit its deepest template arguments become "...",
// as many levels as it takes ("BasicBootstrapInstaller<OrderedSteps<...>>").
constexpr std::size_t kNameLimit = 80;

// One pass finds the deepest template nesting, and the next copies the text with what lies at that
// depth replaced by "...". For `A<B<C>>` the deepest level is 2, so `C` is dropped and the result
// is `A<B<...>>`.
std::string Abbreviated(std::string_view name) {
    std::string text(name);
    while (text.size() > kNameLimit) {
        int depth = 0;
        int deepest = 0;
        for (const char c : text) {
            depth += c == '<' ? 1 : c == '>' ? -1 : 0;
            deepest = std::max(deepest, depth);
        }
        std::string shorter;
        depth = 0;
        for (const char c : text) {
            // The depth drops before the copy test for '>' and rises after it for '<', so both
            // brackets count as part of the outer level and are kept around the "...".
            if (c == '>') {
                if (depth == deepest) {
                    shorter += "...";
                }
                --depth;
            }
            if (depth < deepest) {
                shorter += c;
            }
            if (c == '<') {
                ++depth;
            }
        }
        // With no template arguments the deepest level is 0 and nothing was copied; stopping here
        // returns the name whole, even past the limit, instead of an empty string.
        if (deepest == 0 || shorter == text) {
            break;
        }
        text = std::move(shorter);
    }
    return text;
}

std::string LifetimeName(const DiContainer::RegistrationInfo& info) {
    std::string name;
    switch (info.lifetime) {
        case detail::Lifetime::Single:
            name = "single";
            break;
        case detail::Lifetime::Transient:
            name = "transient";
            break;
        case detail::Lifetime::Instance:
            name = "instance";
            break;
    }
    if (info.madeByMethod) {
        name += " (method)";
    }
    return name;
}

std::string InstallerColumn(const InstallerName& installer) {
    return installer.Empty() ? std::string(RegistrationTable::DirectInstaller)
                             : Abbreviated(installer.shortName);
}

std::string ContextColumn(const std::string& context) {
    return context.empty() ? "-" : context;
}

std::string ContractsColumn(const DiContainer::RegistrationInfo& info) {
    std::string text;
    for (const TypeKey& contract : info.contracts) {
        if (!text.empty()) {
            text += ", ";
        }
        text += Abbreviated(contract.ShortName());
    }
    // The first consumer is introduced by " for " and the others by commas, as in "ILogger, ISink
    // for Login, Lobby".
    for (std::size_t i = 0; i < info.consumers.size(); ++i) {
        text += i == 0 ? " for " : ", ";
        text += Abbreviated(info.consumers[i].ShortName());
    }
    return text;
}

// The suffix is added after shortening, so this cell can be five characters longer than the
// shortened name. An open generic has no separate contract, so the same text fills both columns.
RegistrationTable::Row OpenGenericRow(const DiContainer::OpenGenericInfo& info) {
    const std::string name = Abbreviated(info.shortName) + "<...>";
    return {ContextColumn(info.context), InstallerColumn(info.installer), "open generic", name,
            name};
}

}  // namespace

void RegistrationTable::Add(const DiContainer& container) {
    const std::vector<DiContainer::RegistrationInfo> registrations = container.Registrations();
    const std::vector<DiContainer::OpenGenericInfo> openGenerics = container.OpenGenerics();
    auto openGeneric = openGenerics.begin();
    // Merges the two lists into install order: an open generic at position 2 comes after
    // registrations 0 and 1 and before registration 2. The iterator only moves forward, so this
    // relies on open generics being listed by ascending position. The extra step at `i == size`
    // picks up those placed after the last registration.
    for (std::size_t i = 0; i <= registrations.size(); ++i) {
        for (; openGeneric != openGenerics.end() && openGeneric->position <= i; ++openGeneric) {
            _rows.push_back(OpenGenericRow(*openGeneric));
        }
        if (i == registrations.size()) {
            break;
        }
        const DiContainer::RegistrationInfo& info = registrations[i];
        _rows.push_back({ContextColumn(info.context), InstallerColumn(info.installer),
                         LifetimeName(info), Abbreviated(info.concrete.ShortName()),
                         ContractsColumn(info)});
    }
}

void RegistrationTable::Write(std::ostream& out) const {
    constexpr std::array<std::string_view, 5> header = {"context", "installer", "lifetime",
                                                        "implementation", "contracts"};
    // The cells are views into the row's strings, valid only while the row itself is alive and
    // unchanged.
    auto cells = [](const Row& row) {
        return std::array<std::string_view, 5>{row.context, row.installer, row.lifetime,
                                               row.implementation, row.contracts};
    };
    // Widths must be final before the first line is written, so all rows are measured first,
    // starting from the header so that an empty table still lines up.
    std::array<std::size_t, 5> widths{};
    for (std::size_t column = 0; column < header.size(); ++column) {
        widths[column] = header[column].size();
    }
    for (const Row& row : _rows) {
        const auto rowCells = cells(row);
        for (std::size_t column = 0; column < rowCells.size(); ++column) {
            widths[column] = std::max(widths[column], rowCells[column].size());
        }
    }
    auto writeLine = [&out, &widths](const std::array<std::string_view, 5>& line) {
        std::string text;
        for (std::size_t column = 0; column < line.size(); ++column) {
            text += line[column];
            if (column + 1 < line.size()) {
                // The width is at least the size of each cell in its column, so the subtraction
                // cannot wrap. In a column 7 wide, "scene" gets 7 - 5 + 2 = 4 spaces.
                text.append(widths[column] - line[column].size() + 2, ' ');
            }
        }
        out << text << '\n';
    };
    writeLine(header);
    for (const Row& row : _rows) {
        writeLine(cells(row));
    }
}

}  // namespace quendle::engine::container
