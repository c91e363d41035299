/*
 * Holds the player settings in one SettingsData record and turns it into option rows for two
 * panels. PlaySettingsPanelState fills the record from its arguments, edits it in memory and hands
 * it back through closingSettings(). PlaySettingsController instead follows the settings provider
 * and sends each choice through saveTask(), which reloads the provider after a successful save and
 * otherwise returns to the stored record. Both change the record through setRecord(), so the
 * shared rows are announced in one way.
 */
#include "playback/player/player_settings_panels.h"

#include "core/state/provider_container.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/play_settings.h"

#include <QColor>
#include <QDebug>
#include <cmath>

namespace kivorel {

namespace {

// Builds one map per option for the views. An option is selected when its value equals current
// exactly; with no current value, none is selected.
QVariantList optionsOf(const std::vector<SubtitleSizes> &list, const std::optional<std::string> &current,
                       bool withColor, bool background = false)
{
    QVariantList out;
    for (const auto &o : list) {
        QVariantMap m{{QStringLiteral("name"), o.name},
                      {QStringLiteral("value"), o.value},
                      {QStringLiteral("selected"), current && QString::fromStdString(*current) == o.value}};
        // Background values go through swatchColor() because they need not be hex colours: "none"
        // is the default in setArguments(). Text colours lose their first character, are read as
        // hex and get full alpha.
        if (withColor)
            m.insert(QStringLiteral("color"), background
                                                  ? player_settings::swatchColor(o.value)
                                                  : QColor::fromRgba(0xFF000000u | o.value.mid(1).toUInt(nullptr, 16)));
        out.push_back(m);
    }
    return out;
}

QString unknownServerError() { return QStringLiteral("خطای ناشناخته از سرور"); }

} // namespace

// ---------------------------------------------------------------- shared rows

PlayerSettingsRows::PlayerSettingsRows(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
}

// The fade callbacks capture this and a pointer to a member, so none may run after destruction. A
// fade id of 0 means nothing is pending.
PlayerSettingsRows::~PlayerSettingsRows()
{
    for (Hover *h : {&m_color, &m_background})
        if (h->fade)
            m_scheduler.cancel(h->fade);
}

QVariantList PlayerSettingsRows::captionsOptions() const
{
    return optionsOf(player_settings::captionsOptions(), m_record.subtitle, false);
}

// The selected size comes from sizeIndex(), not from comparing texts as in the other rows. The
// options are therefore built with no current value, and the flag is then overwritten.
QVariantList PlayerSettingsRows::sizeOptions() const
{
    QVariantList out = optionsOf(player_settings::sizeOptions(), std::nullopt, false);
    const int selected = sizeIndex();
    for (int i = 0; i < out.size(); ++i) {
        // toMap() returns a copy, so the changed map has to be stored back in the list.
        QVariantMap m = out[i].toMap();
        m.insert(QStringLiteral("selected"), i == selected);
        out[i] = m;
    }
    return out;
}

QVariantList PlayerSettingsRows::colorOptions() const
{
    return optionsOf(player_settings::colorOptions(), m_record.colorSubtitle, true);
}

QVariantList PlayerSettingsRows::backgroundOptions() const
{
    return optionsOf(player_settings::backgroundOptions(), m_record.bgSubtitle, true, true);
}

// An equal record is dropped without a signal, so callers may pass the same state repeatedly, as
// happens when a provider notification and an explicit update deliver the same data.
void PlayerSettingsRows::setRecord(SettingsData record)
{
    if (record == m_record)
        return;
    m_record = std::move(record);
    emit recordChanged();
}

// Turns a slider position into the size text kept in the record. Positions outside the option list
// give no value, which the callers take as "change nothing".
std::optional<std::string> PlayerSettingsRows::sizeOfStep(int step)
{
    const auto &list = player_settings::sizeOptions();
    if (step < 0 || std::size_t(step) >= list.size())
        return std::nullopt;
    return player_settings::sizeText(list[std::size_t(step)].value.toDouble()).toStdString();
}

void PlayerSettingsRows::enter(Hover &hover, const QString &label)
{
    // A fade-out cut short by the next swatch clears nothing.
    if (hover.fade) {
        m_scheduler.cancel(hover.fade);
        hover.fade = 0;
    }
    hover.label = label;
    hover.shown = true;
    emit hoverChanged();
}

// The label stays set while shown is already false, so the views can still draw the text as it
// fades. A second signal follows kFade later, when the label is cleared.
void PlayerSettingsRows::leave(Hover &hover)
{
    hover.shown = false;
    emit hoverChanged();
    // Leaving twice restarts the wait and keeps only one timer per swatch row.
    if (hover.fade)
        m_scheduler.cancel(hover.fade);
    Hover *h = &hover;
    hover.fade = m_scheduler.schedule(kFade, [this, h] {
        // The id is reset first because this timer has already fired; enter(), leave() and the
        // destructor would otherwise cancel a spent id.
        h->fade = 0;
        h->label.clear();
        emit hoverChanged();
    });
}

void PlayerSettingsRows::colorHovered(const QString &label) { enter(m_color, label); }
void PlayerSettingsRows::colorLeft() { leave(m_color); }
void PlayerSettingsRows::backgroundHovered(const QString &label) { enter(m_background, label); }
void PlayerSettingsRows::backgroundLeft() { leave(m_background); }

// ---------------------------------------------------------------- in-player panel

PlaySettingsPanelState::PlaySettingsPanelState(QObject *parent)
    : PlaySettingsPanelState(Scheduler::system(), parent) { }

PlaySettingsPanelState::PlaySettingsPanelState(Scheduler &scheduler, QObject *parent)
    : PlayerSettingsRows(scheduler, parent)
{
}

// Starts a fresh record, so earlier choices in the panel are discarded. A missing or null argument
// takes its fallback, while an empty string counts as given and is kept. The quality is not copied
// here; closingSettings() reads it from m_arguments.
void PlaySettingsPanelState::setArguments(const QVariantMap &arguments)
{
    m_arguments = arguments;
    const auto field = [&arguments](const char *key, const char *fallback) {
        const QVariant v = arguments.value(QLatin1String(key));
        return (v.isValid() && !v.isNull() ? v.toString() : QString::fromLatin1(fallback)).toStdString();
    };
    SettingsData r;
    r.type = field("type", "subtitle");
    r.sizeSubtitle = field("sizeSubtitle", "28.96");
    r.subtitle = field("subtitle", "persian");
    r.colorSubtitle = field("colorSubtitle", "#fff");
    r.bgSubtitle = field("bgSubtitle", "none");
    setRecord(std::move(r));
    emit argumentsChanged();
}

// The kind can be chosen only if some entry of "qualities" names a dubbed version, such as "720
// Dubbed".
bool PlaySettingsPanelState::showKindRow() const
{
    const QStringList entries = m_arguments.value(QStringLiteral("qualities")).toStringList();
    for (const QString &e : entries)
        if (e.contains(QLatin1String("Dubbed")))
            return true;
    return false;
}

void PlaySettingsPanelState::chooseKind(bool dubbed)
{
    SettingsData r = m_record;
    // This is the spelling "dubled" that media items use, not the "dubbed" of
    // qualityChoiceFromEntry().
    r.type = dubbed ? "dubled" : "subtitle";
    setRecord(std::move(r));
}

void PlaySettingsPanelState::chooseCaptions(const QString &value)
{
    SettingsData r = m_record;
    r.subtitle = value.toStdString();
    setRecord(std::move(r));
}

// The slider delivers a double, so it is rounded to the nearest position: 2.6 selects index 3. An
// index outside the list leaves the record as it was.
void PlaySettingsPanelState::chooseSizeStep(double step)
{
    const auto size = sizeOfStep(int(std::lround(step)));
    if (!size)
        return;
    SettingsData r = m_record;
    r.sizeSubtitle = size;
    setRecord(std::move(r));
}

void PlaySettingsPanelState::chooseColor(const QString &value)
{
    SettingsData r = m_record;
    r.colorSubtitle = value.toStdString();
    setRecord(std::move(r));
}

void PlaySettingsPanelState::chooseBackground(const QString &value)
{
    SettingsData r = m_record;
    r.bgSubtitle = value.toStdString();
    setRecord(std::move(r));
}

// The quality is not edited in this panel, so the one from the arguments passes through unchanged.
// Without one it is "2", the code qualityCodeForLabel() gives for anything but 1080 and 720.
SettingsData PlaySettingsPanelState::closingSettings() const
{
    SettingsData r = m_record;
    const QVariant q = m_arguments.value(QStringLiteral("quality"));
    r.quality = (q.isValid() && !q.isNull() ? q.toString() : QStringLiteral("2")).toStdString();
    return r;
}

QVariantMap PlaySettingsPanelState::closingRecord() const
{
    const SettingsData r = closingSettings();
    QVariantMap out{{QStringLiteral("sizeSubtitle"), text(r.sizeSubtitle)},
                    {QStringLiteral("colorSubtitle"), text(r.colorSubtitle)},
                    {QStringLiteral("bgSubtitle"), text(r.bgSubtitle)},
                    {QStringLiteral("subtitle"), text(r.subtitle)},
                    {QStringLiteral("type"), text(r.type)},
                    {QStringLiteral("quality"), text(r.quality)}};
    return out;
}

// ---------------------------------------------------------------- account panel

PlaySettingsController::PlaySettingsController(QObject *parent)
    : PlaySettingsController(Scheduler::system(), parent) { }

PlaySettingsController::PlaySettingsController(Scheduler &scheduler, QObject *parent)
    : PlayerSettingsRows(scheduler, parent)
{
}

QVariantList PlaySettingsController::kindOptions() const
{
    return optionsOf(player_settings::accountKindOptions(), m_record.type, false);
}

// The record stores a quality code but the rows list heights, so the code is translated before
// comparing. If it has no height, no row is selected.
QVariantList PlaySettingsController::qualityOptions() const
{
    const auto height = player_settings::heightOfCode(m_record.quality);
    QVariantList out;
    for (const QString &h : player_settings::qualityHeights())
        out.push_back(QVariantMap{{QStringLiteral("name"), h},
                                  {QStringLiteral("value"), h},
                                  {QStringLiteral("selected"), height && *height == h}});
    return out;
}

SettingsData PlaySettingsController::stored() const
{
    auto notifier = state::ProviderContainer::instance().read(settingsDataProvider(QStringLiteral("1")));
    return notifier->state();
}

// Attaches the panel to the provider's current notifier and takes over its state at once, without
// waiting for a change. It has to be called again after each invalidate(), as openTask() and
// saveTask() do, so that the panel listens to what the provider then returns.
void PlaySettingsController::follow()
{
    auto notifier = state::ProviderContainer::instance().read(settingsDataProvider(QStringLiteral("1")));
    m_subscription = notifier->listen([this] { setRecord(stored()); });
    setRecord(notifier->state());
}

void PlaySettingsController::open() { spawn(openTask(), QStringLiteral("player settings")); }

QCoro::Task<void> PlaySettingsController::openTask()
{
    // The panel may be destroyed while the fetch is pending, so after the co_await it is reached
    // only through this pointer.
    QPointer<PlaySettingsController> self(this);
    try {
        auto &c = state::ProviderContainer::instance();
        c.invalidate(settingsDataProvider(QStringLiteral("1")));
        // Following before the fetch starts lets changes made during loading reach the rows.
        follow();
        auto notifier = c.read(settingsDataProvider(QStringLiteral("1")));
        auto fetch = notifier->fetchSettingsData();
        co_await std::move(fetch);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error loading initial settings: " << e.what();
    }
    // This also runs after a failed fetch, so the rows then show whatever state the provider
    // holds.
    if (self)
        self->setRecord(self->stored());
}

void PlaySettingsController::save(std::vector<std::pair<std::string, std::string>> changes)
{
    spawn(saveTask(std::move(changes)), QStringLiteral("player settings save"));
}

// Sends the changes along with the current record, then brings panel and provider back in line.
// The changes are taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> PlaySettingsController::saveTask(std::vector<std::pair<std::string, std::string>> changes)
{
    QPointer<PlaySettingsController> self(this);
    // A copy in the coroutine frame stays valid and unchanged while the request is pending, even
    // if the user chooses again or the panel goes away.
    const SettingsData sent = m_record;
    BusyOverlay::instance().show();
    SaveOutcome outcome;
    // Separates a thrown error from an answer, since outcome keeps its default value when the
    // request throws.
    bool raised = false;
    try {
        auto request = saveUserPlayerSetting(sent, std::move(changes));
        const json::MaybeAnswer answer = co_await std::move(request);
        outcome = saveOutcomeOf(answer);
    } catch (const std::exception &e) {
        // The HTTP core has shown its own message.
        qDebug().noquote() << "Player settings save failed:" << e.what();
        raised = true;
    }
    if (!raised && outcome.kind == SaveOutcome::Kind::Stored) {
        BusyOverlay::instance().show();
        auto &c = state::ProviderContainer::instance();
        // The provider is reloaded even if the panel has gone, so later readers get the saved
        // settings. Only following, updating the rows and saved() depend on self.
        c.invalidate(settingsDataProvider(QStringLiteral("1")));
        if (self)
            self->follow();
        auto notifier = c.read(settingsDataProvider(QStringLiteral("1")));
        auto reload = notifier->fetchSettingsData();
        co_await std::move(reload);
        BusyOverlay::instance().dismiss();
        if (self) {
            self->setRecord(self->stored());
            emit self->saved();
        }
        co_return;
    }
    if (!self)
        co_return;
    if (!raised) {
        if (outcome.kind == SaveOutcome::Kind::Refused)
            SnackMixin::instance().showError(outcome.message);
        else if (outcome.kind == SaveOutcome::Kind::Unreadable)
            SnackMixin::instance().showError(unknownServerError());
    }
    // A refused choice is not left shown as stored.
    self->setRecord(self->stored());
}

// The record is not touched first, so the row moves only once the save has succeeded and the
// settings are reloaded. Size and colours are shown at once instead.
void PlaySettingsController::chooseKind(const QString &value) { save({{"type", value.toStdString()}}); }

void PlaySettingsController::chooseQuality(const QString &height)
{
    // The rows offer heights while the setting is stored as a code, the reverse of the translation
    // in qualityOptions().
    save({{"quality", player_settings::codeOfHeight(height).toStdString()}});
}

void PlaySettingsController::chooseCaptions(const QString &value) { save({{"subtitle", value.toStdString()}}); }

void PlaySettingsController::chooseSizeStep(double step)
{
    const auto size = sizeOfStep(int(std::lround(step)));
    // Releasing the slider on the size already set sends no request.
    if (!size || (m_record.sizeSubtitle && *m_record.sizeSubtitle == *size))
        return;
    SettingsData r = m_record;
    r.sizeSubtitle = size;
    // The new size shows immediately and is part of the record saveTask() copies, so this must
    // come before save(). If the save fails, saveTask() puts the stored size back.
    setRecord(r);
    save({{"size_subtitle", *size}});
}

// Shown before it is saved, with the same return to the stored value on failure. Unlike the size,
// choosing the current colour again still sends a request.
void PlaySettingsController::chooseColor(const QString &value)
{
    SettingsData r = m_record;
    r.colorSubtitle = value.toStdString();
    setRecord(r);
    save({{"color_subtitle", value.toStdString()}});
}

void PlaySettingsController::chooseBackground(const QString &value)
{
    SettingsData r = m_record;
    r.bgSubtitle = value.toStdString();
    setRecord(r);
    // The change is keyed "bg_subtitle", whereas the panel's arguments and closing record use
    // "bgSubtitle"; the two spellings are not interchangeable.
    save({{"bg_subtitle", value.toStdString()}});
}

} // namespace kivorel
