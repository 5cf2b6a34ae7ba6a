#pragma once
// The counters service's requests (read, creative-read, write) and the prediction request. Each body
// is one JSON value written by the SDK's writer: nested counters are tables as the SDK's reader gives
// back their record texts, and a write's session impressions are in the record form. Replies reach
// the handler given with the send they answer. A request object may go away with answers still due:
// they are then dropped. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "server/ResponseObjectHandler.h"
#include "server/XPromoRecords.h"
#include "xpromo/LowLatencyCounters.h"
#include "xpromo/XPromoLowLatencyRequests.h"

namespace ZQXPromo {

class LowLatencyClientReadStructure;
class LowLatencyClientWriteStructure;
class XPromoLowLatencyCountersManager;

template <class Success, class Error>
class XPromoRequestBase {
 public:
  virtual ~XPromoRequestBase() = default;

  virtual void SuccessCallback(const Success& obj) = 0;
  virtual void ErrorCallback(const Error& obj) = 0;

  static constexpr const char* GAME_ID = "swervix";

  // player_id, player_idfv, game_id; with the flag also session_id, country (upper case, "XX" when
  // unknown), platform and game_device_model.
  static ZQCore::Json::Table GetPlayerAndGameID(bool withSessionDetails);
  // Copies texts, tables (recursively) and nulls (as empty tables); false at any other kind.
  static bool ParseRecursive(const ZQCore::Json::Table& source, ZQCore::Json::Table& target);
  static std::string FormatJsonSubstring(const std::string& text) {
    return XPromoLowLatencyRequests::FormatJsonSubstring(text);
  }

 protected:
  // Answers that arrive after the request object is gone find it expired.
  std::weak_ptr<int> Life() const { return m_life; }

  XPromoLowLatencyRequests m_requests;

 private:
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

class XPromoReadRequest final : public XPromoRequestBase<std::string, std::string> {
 public:
  // None when the read failed.
  using DataHandler = std::function<void(const std::optional<ZQCore::Json::Table>&)>;

  // Sends a read at once with that handler.
  XPromoReadRequest(DataHandler handler, XPromoLowLatencyCountersManager* manager);

  void DoServerReadRequest(DataHandler handler);
  void DoServerCreativeReadRequest(DataHandler handler, const std::string& creativeID);

  ZQCore::Json::Table GetDataForReadRequest() const;
  ZQCore::Json::Table GetCreativesIDs() const;
  ZQCore::Json::Table GetDataForCreativeReadRequest() const;
  ZQCore::Json::Table CreateCreativeID() const;

  // The outcome of one send; the handler in the slot is that send's own.
  void SuccessCallback(const std::string& obj) override;
  void ErrorCallback(const std::string& obj) override;

 private:
  void Send(bool creativeRead, DataHandler handler);

  ZQCore::Json::Value m_readResponse;
  DataHandler m_serverDataStructureCallBack;
  ZQCore::Json::Table m_serverReadResponse;
  XPromoLowLatencyCountersManager* m_xpromoLowLatencyCountersManager;
  std::string m_currentCreativeID;
  bool m_answeringRead = false;
};

class XPromoWriteRequest final : public XPromoRequestBase<std::string, std::string> {
 public:
  using DataHandler = std::function<void(const std::optional<ZQCore::Json::Table>&)>;

  XPromoWriteRequest(DataHandler handler, LowLatencyClientReadStructure* readServerStructure,
                     LowLatencyClientWriteStructure* writeServerStructure);

  // Nothing is sent while the mirror has no Player.
  void DoServerWriteRequest();
  // The body's text; none without a Player.
  std::optional<std::string> GetDataForWriteRequest() const;

  // A non-empty reply takes the impressions the answered write carried out of the session list.
  void SuccessCallback(const std::string& obj) override;
  void ErrorCallback(const std::string& /*obj*/) override {}

 private:
  std::string m_writeResponse;
  DataHandler m_serverDataStructureCallBack;  // never called: a write answers nothing
  std::string m_serverWriteResponse;
  LowLatencyClientReadStructure* m_readServerStructure;
  LowLatencyClientWriteStructure* m_writeServerStructure;
  size_t m_answeredWriteEnd = 0;
};

class XPromoPredictWriteRequest final
    : public XPromoRequestBase<std::shared_ptr<ZQServer::Server::ResponseObjectHandler>, ZQCore::Json::Table> {
 public:
  using Predictions = std::vector<std::shared_ptr<ZQServer::Requests::XPromoPredict>>;
  // None for no prediction.
  using PredictHandler = std::function<void(const std::optional<Predictions>&)>;

  XPromoPredictWriteRequest(PredictHandler handler, LowLatencyClientWriteStructure* writeServerStructure);

  // Without a Player nothing is sent and the handler hears nothing at once; so too when the queue
  // drops the request because requests are frozen.
  void DoXPromoPredictRequest(const std::string& adtype, const std::optional<std::string>& adLocation, bool noFill,
                              double cost, const std::optional<std::string>& creativeID);
  // The payload as the SDK's reader reads its record text; none without a Player.
  std::optional<ZQCore::Json::Table> GetDataForPredictRequest(const std::string& adtype,
                                                              const std::optional<std::string>& adLocation,
                                                              bool noFill, double cost,
                                                              const std::optional<std::string>& creativeID) const;

  void SuccessCallback(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& objHandler) override;
  void ErrorCallback(const ZQCore::Json::Table& obj) override;

 private:
  PredictHandler m_serverDataStructureCallBack;
  LowLatencyClientWriteStructure* m_writeServerStructure;
};

}  // namespace ZQXPromo
