/*
 * Keeps the energy stock, its maximum, the recovery rate and the free-refill flag in the
 * preferences, so the getters read the store afresh on each call. Spending and both refills write
 * the store first and then redraw through the energy slider, which works from its own copies of
 * the stock and maximum. The refill panel has to be opened before a purchase, because opening it
 * works out the price that the purchase then charges.
 */
#include "grow/energybar_ctrl.h"

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "grow/energy_slider.h"
#include "grow/energy_timer.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"

namespace fh {

FH_COMPONENT(EnergybarCtrl)

int energyRefillPrice(int missing) {
    // The floor of one diamond also covers a full bar, where nothing is missing.
    if (missing <= 1000) return 1;
    // Taking one off before dividing keeps exact thousands in the lower step: 2000 gives 1999 /
    // 1000 + 1 = 2, while 2001 gives 3.
    return (missing - 1) / 1000 + 1;
}

void EnergybarCtrl::fields(Fields& f) {
    f.required("EGlowbar", EGlowbar);
    f.required("EnergyFastBtn", EnergyFastBtn);
    f.field("RecoveryHint", RecoveryHint);
    f.required("EnergyFastPanel", EnergyFastPanel);
    f.required("FastdiaText", FastdiaText);
    f.field("Fastdia", Fastdia);
    f.required("FreeDiaBtn", FreeDiaBtn);
    f.required("energySlider", energySlider);
    f.required("energyTimer", energyTimer);
    f.operation("EnergyUse_Tap", this, &EnergybarCtrl::EnergyUse_Tap);
    f.operation("EnergyUse_Auto", this, &EnergybarCtrl::EnergyUse_Auto);
    f.operation("EnergyFastPanel_Open", this, &EnergybarCtrl::EnergyFastPanel_Open);
    f.operation("EnergyFastPanel_Close", this, &EnergybarCtrl::EnergyFastPanel_Close);
    f.operation("OnClickBtn_EnergyFastDia", this, &EnergybarCtrl::OnClickBtn_EnergyFastDia);
    f.operation("OnClickBtn_FreeDia", this, &EnergybarCtrl::OnClickBtn_FreeDia);
    f.operation("OnClickBtn_EnergyFastComplete", this, &EnergybarCtrl::OnClickBtn_EnergyFastComplete);
}

void EnergybarCtrl::onCreate() { instance = Ref<EnergybarCtrl>(this); }

// ---- stored values ------------------------------------------------------------------

int EnergybarCtrl::currentenergy() const { return getStoredInt("currentenergy" + key, 200); }
// Stores the value as given; the cap at the maximum is applied later, in the slider's
// EnergyValueUpdate.
void EnergybarCtrl::setCurrentenergy(int value) { prefs().setInt("currentenergy" + key, value); }
int EnergybarCtrl::maxenergy() const { return getStoredInt("maxenergy" + key, 200); }
void EnergybarCtrl::setMaxenergy(int value) { prefs().setInt("maxenergy" + key, value); }
int EnergybarCtrl::upgradecount() const { return getStoredInt("upgradecount" + key, 202); }
void EnergybarCtrl::setUpgradecount(int value) { prefs().setInt("upgradecount" + key, value); }
// With nothing stored the rate is 0, so no energy comes back by itself until a rate is set.
int EnergybarCtrl::Recovery() const { return getStoredInt("Recovery_" + key, 0); }
void EnergybarCtrl::setRecovery(int value) { prefs().setInt("Recovery_" + key, value); }
int EnergybarCtrl::FreeDiaCheck() const { return getStoredInt("FreeDiaCheck_" + key, 0); }
void EnergybarCtrl::setFreeDiaCheck(int value) { prefs().setInt("FreeDiaCheck_" + key, value); }

// ---- spending -----------------------------------------------------------------------

bool EnergybarCtrl::EnergyUse_Tap(int value) { return spend(value); }
bool EnergybarCtrl::EnergyUse_Auto(int value) { return spend(value); }

// A shortage leaves the stock untouched and returns false. A cost equal to the stock is accepted
// and leaves 0.
bool EnergybarCtrl::spend(int value) {
    if (currentenergy() < value) {
        showWarning(kEnergyWarning);
        // the glow starts anew on every shortage
        setShown(EGlowbar, false);
        setShown(EGlowbar, true);
        setShown(EnergyFastBtn, true);
        // The hint is an optional field, unlike the glow and the button, hence the check before
        // use.
        if (RecoveryHint && Recovery() == 0) setShown(RecoveryHint, true);
        return false;
    }
    setCurrentenergy(currentenergy() - value);
    redraw();
    return true;
}

// Needed after each stock change here: the slider's recovery loop compares its copies, so a bar
// last copied as full would not start refilling after a spend.
void EnergybarCtrl::redraw() {
    if (energySlider) energySlider->EnergyValueUpdate();
}

// ---- fast refill --------------------------------------------------------------------

void EnergybarCtrl::EnergyFastPanel_Open() {
    setShown(EnergyFastPanel, true);
    showPage(0);
    // the free refill exists once per install
    setShown(FreeDiaBtn, FreeDiaCheck() == 0);
    TimerDiaCalculate(maxenergy() - currentenergy());
}

void EnergybarCtrl::EnergyFastPanel_Close() { setShown(EnergyFastPanel, false); }

void EnergybarCtrl::TimerDiaCalculate(int missing) {
    Fastdia = energyRefillPrice(missing);
    setText(FastdiaText, std::to_string(Fastdia));
}

void EnergybarCtrl::OnClickBtn_EnergyFastDia() {
    DataController& data = DataController::Instance();
    // The price is the one set when the panel opened; energy regained since then does not lower
    // it.
    if (data.Dia() < Fastdia) {
        showWarning(kDiamondWarning);
        GM::Instance().ShopPanel_Open();
        return;
    }
    // The energy is filled with the payment: "Complete" only closes the panel, so
    // closing the game before it loses nothing that was paid.
    prefs().batch([&] {
        data.setDia(data.Dia() - Fastdia);
        setCurrentenergy(maxenergy());
    });
    redraw();
    showPage(1);
}

void EnergybarCtrl::OnClickBtn_FreeDia() {
    if (FreeDiaCheck() == 1) return;
    showPage(1);
    // The used flag and the energy are stored as one batch, so the free refill is not marked as
    // used without its energy.
    prefs().batch([&] {
        setFreeDiaCheck(1);
        setCurrentenergy(maxenergy());
    });
    redraw();
    setShown(FreeDiaBtn, false);
}

void EnergybarCtrl::OnClickBtn_EnergyFastComplete() {
    EnergyFastPanel_Close();
    redraw();
}

void EnergybarCtrl::showPage(int page) {
    // Both pages must exist before either is switched.
    if (!EnergyFastPanel || EnergyFastPanel->childCount() < 2) return;
    setShown(EnergyFastPanel->child(0), page == 0);
    setShown(EnergyFastPanel->child(1), page == 1);
}

// ---- upgrade ------------------------------------------------------------------------

void EnergybarCtrl::Upgradenergy_count(int level) {
    // The factor is read before it grows. From the default of 202, level 2 stores 404; level 3
    // then uses 203 and stores 609.
    setMaxenergy(level * upgradecount());
    setUpgradecount(upgradecount() + 1);
}

}  // namespace fh
