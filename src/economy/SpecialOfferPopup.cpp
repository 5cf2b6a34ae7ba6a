/*
 * Builds the special-offer popup in code, fills it for one offer and buys the offered product from
 * its button. RegisterTemplate supplies a factory that creates the widgets and stores references
 * to them, which Initialise later fills. Initialise also saves the time, count, boot and session
 * marks that SpecialOfferManager::IsValid reads back, so each call with an offer counts as a
 * showing. The button looks the product up again by code, hands it to the market and closes the
 * popup when the purchase succeeds.
 */
#include "economy/SpecialOfferPopup.h"

#include <optional>
#include <string>
#include <utility>

#include "analytics/PlayerPopupSchema.h"
#include "core/audio/AudioSoundList.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "server/EconomyRecords.h"

namespace ZQMarket {

namespace {

using Bucket = ZQCore::SaveData::BucketSpecialOffer;

// Adds a centred dark label under the parent and returns it for the caller to keep.
Engine::Text* AddText(Engine::GameObject* parent, const char* name, int fontSize, Engine::Vector2 position) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  auto* text = object->AddComponent<Engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetColor({0.1f, 0.1f, 0.1f, 1});
  // The label is there to be read; it must not catch presses meant for the buttons.
  text->SetRaycastTarget(false);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  // The height follows the font at one and a half times its size: 40 gives 60.
  rect->SetSizeDelta({820, fontSize * 1.5f});
  return text;
}

// Gives none for an empty code or when no market is registered, so callers need just one null
// test.
ZQCore::Services::IMarketManager::Product Product(const std::string& code) {
  if (code.empty() || !ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market)) return nullptr;
  return ZQCore::Umbrella::Market().GetProductWithCode(code);
}

// The back end's display price: the store price is filled by no reply.
const std::string& PriceText(const ZQServer::Requests::Product& product) { return product.priceCountry; }

}  // namespace

void SpecialOfferPopup::RegisterTemplate() {
  Engine::Templates::Register<SpecialOfferPopup>(TEMPLATE_PATH, [] {
    // The frame brings the title and body labels; the remaining widgets are added to its panel
    // below.
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("PopUpSpecialOffer", "", "");
    auto* popup = frame.root->AddComponent<SpecialOfferPopup>();
    popup->m_titleText = frame.title;
    popup->m_bodyText = frame.body;
    popup->m_subtitleText = AddText(frame.panel, "Subtitle", 40, {0, 160});
    popup->m_offerText = AddText(frame.panel, "OfferText", 44, {-200, -120});
    popup->m_offerDescriptorText = AddText(frame.panel, "OfferDescriptorText", 32, {-200, -170});
    Engine::GameObject* picture = Engine::GameObject::Create("MainImage");
    picture->transform()->SetParent(frame.panel->transform(), false);
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 240});
    popup->m_mainImage = picture->AddComponent<Engine::RawImage>();
    Engine::Button* buy = ZQCore::DefaultTemplates::AddButton(frame, "CallToActionButton", "");
    buy->onClick.AddListener({popup, &SpecialOfferPopup::OnCallToActionPressed});
    // The caption label is a child of the button, so it can be fetched only after AddButton has
    // built it.
    popup->m_cbaButtonText = buy->gameObject()->GetComponentInChildren<Engine::Text>();
    // The handler belongs to PopUpBase, so the listener is given the popup as that type.
    ZQCore::DefaultTemplates::AddButton(frame, "CloseButton", "X")
        ->onClick.AddListener({static_cast<ZQCore::PopUpBase*>(popup), &ZQCore::PopUpBase::OnClosedPopUpPressed});
    return frame.root;
  });
}

void SpecialOfferPopup::Initialise(std::shared_ptr<ZQServer::Requests::ProductSpecialOffer> offer,
                                   std::shared_ptr<Engine::Texture2D> picture) {
  m_specialOffer = std::move(offer);
  // A null offer records no showing and leaves the widgets as the template made them.
  if (!m_specialOffer) return;
  const ZQServer::Requests::ProductSpecialOffer& shown = *m_specialOffer;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  const ZQCore::Services::IUseStatsManager* stats = core.GetUseStats();
  // Saved without an offer id: it feeds the time_since_last_offer condition, which spans all
  // offers. The marks below are kept per offer.
  core.SetLong(Bucket::LAST_OFFER_TIME, now);
  // The first showing turns 0 into 1, and a count above 0 is what switches on the cool-down checks
  // in IsValid.
  core.SetInt(Bucket::REPEAT_SHOWN_COUNT, core.GetInt(Bucket::REPEAT_SHOWN_COUNT, 0, shown.objectID) + 1, shown.objectID);
  core.SetLong(Bucket::REPEAT_COOLDOWN_LAST_SHOWN_TIME, now, shown.objectID);
  // Falls back to 0 without statistics, as IsValid does, so both sides of its subtraction start
  // from the same value.
  core.SetInt(Bucket::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, stats ? stats->GetNumberOfBoots() : 0, shown.objectID);
  core.SetInt(Bucket::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, stats ? stats->GetNumberOfSessions() : 0,
              shown.objectID);

  CreateSchema();

  // A reference that no longer leads to a label is passed over, so a template may lack some of the
  // texts.
  const auto set = [](const Engine::Ref<Engine::Text>& field, const std::string& text) {
    if (Engine::Text* label = field.Get()) label->SetText(text);
  };
  set(m_titleText, shown.title);
  set(m_subtitleText, shown.subtitle);
  set(m_bodyText, shown.body);
  // With no old product there is no earlier price to compare with, so both labels are hidden.
  if (shown.oldProductCode.empty()) {
    for (const auto* field : {&m_offerText, &m_offerDescriptorText}) {
      if (Engine::Text* label = field->Get()) label->gameObject()->SetActive(false);
    }
  } else if (const auto old = Product(shown.oldProductCode)) {
    set(m_offerText, PriceText(*old));
    set(m_offerDescriptorText, shown.previousPricingDescriptor);
  }
  // Descriptor and price are joined by one space: "Now" and "$2" give "Now $2". If the product is
  // not found, the caption stays the empty one from the template.
  if (const auto offered = Product(shown.productCode)) {
    set(m_cbaButtonText, shown.currentPricingDescriptor + " " + PriceText(*offered));
  }
  // Without a picture the image widget is left untouched.
  if (Engine::RawImage* image = m_mainImage.Get(); image && picture) image->SetTexture(std::move(picture));
}

void SpecialOfferPopup::OnCallToActionPressed() {
  // The sound is optional; without registered audio the press still goes on to the purchase.
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) {
    ZQCore::AudioAccess& audio = ZQCore::Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
    }
  }
  // Set ahead of the purchase because its success callback closes the popup, and by then the close
  // type must be in place.
  if (const auto schema = GetSchema()) schema->SetCloseType(CLOSE_TYPE_PURCHASE);
  // Offline, the press ends in an information popup and no purchase is started.
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
    return;
  }
  const auto product = m_specialOffer ? Product(m_specialOffer->productCode) : nullptr;
  // The popup stays open when the product cannot be found.
  if (!product) return;
  // The popup may be gone by the time the market answers, so the callback captures a reference it
  // can test and not the bare pointer.
  const Engine::Ref<SpecialOfferPopup> self(this);
  ZQCore::Umbrella::Market().BuyProduct(product, [self](ZQCore::Services::IMarketManager::Product, PurchaseResult result) {
    // Any other result leaves the popup open, so the player can press again.
    if (result != PurchaseResult::SUCCESS) return;
    if (SpecialOfferPopup* popup = self.Get()) popup->Close(true);
  });
}

}  // namespace ZQMarket
