/*
 * Turns the attribution SDK's callbacks into entries in that same SDK's log. Map answers are first
 * rendered as JSON by ToText, while error strings pass through unchanged. The object keeps no
 * state besides the shared SDK pointer.
 */
#include "modules/analytics/AppsflyerListener.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::modules::analytics {

namespace {

// The SDK hands conversion data over as JSON text; the log shows it that way.
std::string ToText(const sdk::attribution::IAttributionConversionListener::Data& data) {
    // The ordered variant keeps keys in the order the data is iterated, where plain json would
    // sort them. Empty data gives "{}".
    auto object = nlohmann::ordered_json::object();
    for (const auto& entry : data) {
        object[entry.first] = entry.second;
    }
    // An indent of -1 keeps the text on one line. The replace handler swaps invalid UTF-8 bytes
    // for U+FFFD; the default strict handler would throw out of the SDK's callback.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

AppsflyerListener::AppsflyerListener(std::shared_ptr<sdk::attribution::IAttributionSdk> sdk)
    : _sdk(std::move(sdk)) {
    // Checked once here, so the callbacks can use the pointer without testing it.
    if (!_sdk) {
        throw std::invalid_argument("AppsflyerListener: no attribution SDK given");
    }
}

void AppsflyerListener::Awake() {
    // Persistence is set on the topmost node, so a listener nested under other nodes keeps its
    // whole tree alive.
    engine::scene::Node* root = &GetNode();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    if (!root->IsPersistent()) {
        GetScene()->DontDestroyOnLoad(*root);
    }
}

void AppsflyerListener::OnConversionDataSuccess(const Data& conversionData) {
    _sdk->Log("didReceiveConversionData", ToText(conversionData));
}

void AppsflyerListener::OnConversionDataFail(const std::string& error) {
    _sdk->Log("didReceiveConversionDataWithError", error);
}

void AppsflyerListener::OnAppOpenAttribution(const Data& attributionData) {
    _sdk->Log("onAppOpenAttribution", ToText(attributionData));
}

void AppsflyerListener::OnAppOpenAttributionFailure(const std::string& error) {
    _sdk->Log("onAppOpenAttributionFailure", error);
}

}  // namespace quendle::modules::analytics
