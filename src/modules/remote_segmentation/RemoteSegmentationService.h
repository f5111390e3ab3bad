#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/type_name/EnumName.h"
#include "modules/remote_segmentation/ConfigOverlay.h"
#include "modules/remote_segmentation/ConfigUpdateResult.h"
#include "modules/remote_segmentation/IRemoteSegmentationConfigsService.h"
#include "modules/remote_segmentation/IRemoteSegmentationInitialization.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "modules/remote_segmentation/RemoteSegmentationRequestBuilder.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "modules/service_http/ErrorType.h"
#include "modules/service_http/HttpResponse.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/user_service/IUserService.h"
#include "utils/field_json/FieldJson.h"
#include "utils/field_json/ReadStatus.h"

namespace quendle::modules::remote_segmentation {

/// Keeps the one remote configuration object of the application: the defaults given to
/// `Initialize`, overlaid with the copy the last run cached ("remote_config_data.config" in the
/// persistent data folder), then with the backend's answer to `Fetch`, which is cached exactly
/// as received for the next start. Both texts are applied with `ConfigOverlay` (at every depth,
/// all or nothing), so the defaults fill whatever the remote text leaves out.
///
/// Outside data never stops the start-up or half-changes the configuration:
/// - a cache that cannot be read (see `LocalFileStorageService::TryLoad`), is not JSON or does
///   not fit the records is logged, deleted and replaced by the defaults, as on a first start;
/// - an answer larger than `LocalFileStorageService::MaxDataBytes`, not JSON, not an object or
///   not fitting the records is a failed fetch (`ConfigUpdated(Error)`, false): nothing is
///   applied or cached.
/// A cache that cannot be written fails `Initialize` or `Fetch` with the write's error.
///
/// Every line goes through `RemoteSegmentationLogger`; the warnings of a deleted cache and of a
/// refused answer go past its gate (`Ungated`), so the player's log says why the configuration
/// was reset. Main thread only; `Initialize` once, then
/// `Fetch`; two fetches at once are not guarded against.
template <class TConfig>
class RemoteSegmentationService final : public IRemoteSegmentationInitialization<TConfig>,
                                        public IRemoteSegmentationConfigsService<TConfig> {
public:
    static constexpr std::string_view LogTag = "[RemoteSegmentationService]";
    static constexpr std::string_view ConfigName = "remote_config_data";

    /// Throws std::invalid_argument for a null dependency.
    RemoteSegmentationService(
        std::shared_ptr<RemoteSegmentationLogger> logger,
        std::shared_ptr<service_http_authorized::IAuthorizedHttpRequestService> requestService,
        std::shared_ptr<service_http_authorized::AuthorizedRequestBuilder> requestBuilder,
        std::shared_ptr<RemoteSegmentationSettings> settings,
        std::shared_ptr<user_service::IUserService> userService,
        std::shared_ptr<LocalFileStorageService> fileStorageService)
        : _logger(std::move(logger)),
          _requestService(std::move(requestService)),
          _requestBuilder(std::move(requestBuilder)),
          _segmentationRequestBuilder(std::move(settings), std::move(userService)),
          _fileStorageService(std::move(fileStorageService)) {
        if (!_logger || !_requestService || !_requestBuilder || !_fileStorageService) {
            throw std::invalid_argument("RemoteSegmentationService: a dependency is missing");
        }
    }

    engine::events::Event<ConfigUpdateResult>& ConfigUpdated() override { return _configUpdated; }

    engine::async::Task<void> Initialize(TConfig data) override {
        _logger->Information("{0} Initialize", LogTag);
        _config = std::move(data);
        if (TryLoadCachedConfig()) {
            co_return;
        }
        _logger->Information("{0} Can't find local configs will be using default", LogTag);
        auto saving = SaveAndCacheConfig(*_config);
        co_await saving;
    }

    engine::async::Task<bool> Fetch(engine::async::CancellationToken token) override {
        if (!_config) {
            throw std::logic_error("RemoteSegmentationService::Fetch before Initialize");
        }
        _logger->Information("{0} Fetch", LogTag);
        auto request = _requestBuilder->Build(_segmentationRequestBuilder.Build());
        auto requesting =
            _requestService->template Request<std::string>(std::move(request), std::move(token));
        auto response = co_await std::move(requesting);
        if (response.ErrorType() != service_http::ErrorType::None) {
            _configUpdated.Raise(ConfigUpdateResult::Error);
            _logger->Warning("{0} Fetch un successful. Error type : {1}", LogTag,
                             engine::type_name::EnumName(response.ErrorType()));
            co_return false;
        }
        _logger->Information("{0} Fetch success", LogTag);
        auto applying = DeserializeSaveAndCacheConfig(std::move(response).Response());
        if (!co_await std::move(applying)) {
            _configUpdated.Raise(ConfigUpdateResult::Error);
            co_return false;
        }
        _configUpdated.Raise(ConfigUpdateResult::Success);
        co_return true;
    }

    void Clear() override {
        _logger->Information("{0} Remove local config with name {1}", LogTag, ConfigName);
        _fileStorageService->DeleteData(ConfigName);
    }

    const TConfig* GetConfig() const override { return _config ? &*_config : nullptr; }

private:
    bool TryLoadCachedConfig() {
        std::string text;
        if (!_fileStorageService->TryLoad(ConfigName, text) || text.empty()) {
            return false;
        }
        const auto applied = ConfigOverlay::Apply(text, *_config);
        if (!applied) {
            _logger->Ungated().Warning(
                "{0} Local config with name {1} is unusable, deleting it: {2}", LogTag, ConfigName,
                applied.Error());
            _fileStorageService->DeleteData(ConfigName);
            return false;
        }
        return _config.has_value();
    }

    /// False when the answer was refused; nothing was applied or saved then.
    engine::async::Task<bool> DeserializeSaveAndCacheConfig(std::string text) {
        _logger->Information("{0} Deserialize config", LogTag);
        if (text.empty()) {
            _logger->Information("{0} Empty config from server", LogTag);
            co_return true;
        }
        const auto applied =
            text.size() > LocalFileStorageService::MaxDataBytes
                ? utils::field_json::ReadStatus::Failure(
                      "the answer is larger than " +
                      std::to_string(LocalFileStorageService::MaxDataBytes) + " bytes")
                : ConfigOverlay::Apply(text, *_config);
        if (!applied) {
            _logger->Ungated().Warning("{0} Config from server refused: {1}", LogTag,
                                       applied.Error());
            co_return false;
        }
        auto saving = SaveAndCacheConfig(std::move(text));
        co_await saving;
        co_return true;
    }

    /// Caches a text as it is.
    engine::async::Task<void> SaveAndCacheConfig(std::string text) {
        _logger->Information("{0} Save and cache config", LogTag);
        _logger->Information("{0} With data {1}", LogTag, text);
        auto saving = _fileStorageService->Save(std::string(ConfigName), std::move(text));
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await saving;
    }

    /// Makes `config` the live configuration and caches its field JSON.
    engine::async::Task<void> SaveAndCacheConfig(const TConfig& config) {
        _logger->Information("{0} Save and cache config", LogTag);
        if (&config != &*_config) {
            _config = config;
        }
        std::string text = utils::field_json::Write(*_config);
        _logger->Information("{0} With data {1}", LogTag, text);
        auto saving = _fileStorageService->Save(std::string(ConfigName), std::move(text));
        co_await saving;
    }

    std::shared_ptr<RemoteSegmentationLogger> _logger;
    std::shared_ptr<service_http_authorized::IAuthorizedHttpRequestService> _requestService;
    std::shared_ptr<service_http_authorized::AuthorizedRequestBuilder> _requestBuilder;
    RemoteSegmentationRequestBuilder _segmentationRequestBuilder;
    std::shared_ptr<LocalFileStorageService> _fileStorageService;
    engine::events::Event<ConfigUpdateResult> _configUpdated;
    std::optional<TConfig> _config;
};

}  // namespace quendle::modules::remote_segmentation
