#pragma once

#include "core/state/state_notifier.h"
#include "core/util/scheduler.h"
#include "data/models/settings_data.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kivorel {

// What both player settings panels share: the shown record, the option rows with
// their selection, and the hover labels of the swatch rows.
class PlayerSettingsRows : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString type READ type NOTIFY recordChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY recordChanged)
    Q_PROPERTY(QString sizeSubtitle READ sizeSubtitle NOTIFY recordChanged)
    Q_PROPERTY(QString colorSubtitle READ colorSubtitle NOTIFY recordChanged)
    Q_PROPERTY(QString bgSubtitle READ bgSubtitle NOTIFY recordChanged)
    Q_PROPERTY(QString quality READ quality NOTIFY recordChanged)
    Q_PROPERTY(bool captionsOn READ captionsOn NOTIFY recordChanged)
    Q_PROPERTY(int sizeIndex READ sizeIndex NOTIFY recordChanged)
    // {name, value, selected[, color]} per option.
    Q_PROPERTY(QVariantList captionsOptions READ captionsOptions NOTIFY recordChanged)
    Q_PROPERTY(QVariantList sizeOptions READ sizeOptions NOTIFY recordChanged)
    Q_PROPERTY(QVariantList colorOptions READ colorOptions NOTIFY recordChanged)
    Q_PROPERTY(QVariantList backgroundOptions READ backgroundOptions NOTIFY recordChanged)
    Q_PROPERTY(QString hoveredColor READ hoveredColor NOTIFY hoverChanged)
    Q_PROPERTY(bool hoveredColorShown READ hoveredColorShown NOTIFY hoverChanged)
    Q_PROPERTY(QString hoveredBackground READ hoveredBackground NOTIFY hoverChanged)
    Q_PROPERTY(bool hoveredBackgroundShown READ hoveredBackgroundShown NOTIFY hoverChanged)

public:
    static constexpr Scheduler::Millis kFade{200};

    explicit PlayerSettingsRows(Scheduler &scheduler, QObject *parent = nullptr);
    ~PlayerSettingsRows() override;

    const SettingsData &record() const { return m_record; }
    QString type() const { return text(m_record.type); }
    QString subtitle() const { return text(m_record.subtitle); }
    QString sizeSubtitle() const { return text(m_record.sizeSubtitle); }
    QString colorSubtitle() const { return text(m_record.colorSubtitle); }
    QString bgSubtitle() const { return text(m_record.bgSubtitle); }
    QString quality() const { return text(m_record.quality); }
    bool captionsOn() const { return m_record.subtitle == "persian"; }
    int sizeIndex() const { return player_settings::sizeIndexOf(m_record.sizeSubtitle); }
    QVariantList captionsOptions() const;
    QVariantList sizeOptions() const;
    QVariantList colorOptions() const;
    QVariantList backgroundOptions() const;

    QString hoveredColor() const { return m_color.label; }
    bool hoveredColorShown() const { return m_color.shown; }
    QString hoveredBackground() const { return m_background.label; }
    bool hoveredBackgroundShown() const { return m_background.shown; }
    // The pointer entered or left a swatch; the label clears when its fade-out ends,
    // unless another swatch was entered meanwhile.
    Q_INVOKABLE void colorHovered(const QString &label);
    Q_INVOKABLE void colorLeft();
    Q_INVOKABLE void backgroundHovered(const QString &label);
    Q_INVOKABLE void backgroundLeft();

signals:
    void recordChanged();
    void hoverChanged();

protected:
    static QString text(const std::optional<std::string> &value)
    {
        return value ? QString::fromStdString(*value) : QString();
    }
    void setRecord(SettingsData record);
    // The size of a slider step, as stored ("45.0"); none outside the five steps.
    static std::optional<std::string> sizeOfStep(int step);

    SettingsData m_record;

private:
    struct Hover {
        QString label;
        bool shown = false;
        Scheduler::TimerId fade = 0;
    };
    void enter(Hover &hover, const QString &label);
    void leave(Hover &hover);

    Scheduler &m_scheduler;
    Hover m_color;
    Hover m_background;
};

// The in-player panel: edits its own copy and hands it back at its close; sends nothing.
class PlaySettingsPanelState : public PlayerSettingsRows {
    Q_OBJECT
    QML_ELEMENT
    // {sizeSubtitle, qualities, subtitle, colorSubtitle, bgSubtitle, type, quality}.
    Q_PROPERTY(QVariantMap values READ arguments WRITE setArguments NOTIFY argumentsChanged)
    Q_PROPERTY(bool showKindRow READ showKindRow NOTIFY argumentsChanged)
    Q_PROPERTY(bool dubbedSelected READ dubbedSelected NOTIFY recordChanged)
    Q_PROPERTY(bool subtitledSelected READ subtitledSelected NOTIFY recordChanged)

public:
    explicit PlaySettingsPanelState(QObject *parent = nullptr);
    explicit PlaySettingsPanelState(Scheduler &scheduler, QObject *parent = nullptr);

    QVariantMap arguments() const { return m_arguments; }
    void setArguments(const QVariantMap &arguments);
    bool showKindRow() const;
    bool dubbedSelected() const { return player_settings::isDubbedKind(m_record.type); }
    bool subtitledSelected() const { return m_record.type == "subtitle"; }

    Q_INVOKABLE void chooseKind(bool dubbed);
    Q_INVOKABLE void chooseCaptions(const QString &value);
    Q_INVOKABLE void chooseSizeStep(double step);
    Q_INVOKABLE void chooseColor(const QString &value);
    Q_INVOKABLE void chooseBackground(const QString &value);
    // The record handed back: the working copy with the quality it was opened with.
    Q_INVOKABLE QVariantMap closingRecord() const;
    SettingsData closingSettings() const;

signals:
    void argumentsChanged();

private:
    QVariantMap m_arguments;
};

// The account panel: the stored preferences, saving each change at once.
class PlaySettingsController : public PlayerSettingsRows {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY recordChanged)
    Q_PROPERTY(QStringList qualities READ qualities CONSTANT)
    Q_PROPERTY(QVariantList kindOptions READ kindOptions NOTIFY recordChanged)
    Q_PROPERTY(QVariantList qualityOptions READ qualityOptions NOTIFY recordChanged)

public:
    explicit PlaySettingsController(QObject *parent = nullptr);
    explicit PlaySettingsController(Scheduler &scheduler, QObject *parent = nullptr);

    bool loading() const { return !m_record.quality.has_value(); }
    QStringList qualities() const { return player_settings::qualityHeights(); }
    QVariantList kindOptions() const;
    QVariantList qualityOptions() const;

    // Drops the cached preferences and loads them again.
    Q_INVOKABLE void open();
    Q_INVOKABLE void chooseKind(const QString &value);
    Q_INVOKABLE void chooseQuality(const QString &height);
    Q_INVOKABLE void chooseCaptions(const QString &value);
    Q_INVOKABLE void chooseSizeStep(double step);
    Q_INVOKABLE void chooseColor(const QString &value);
    Q_INVOKABLE void chooseBackground(const QString &value);

    QCoro::Task<void> openTask();
    QCoro::Task<void> saveTask(std::vector<std::pair<std::string, std::string>> changes);

signals:
    // A save was stored and the record reloaded.
    void saved();

private:
    void follow();
    void save(std::vector<std::pair<std::string, std::string>> changes);
    // The record the provider holds now.
    SettingsData stored() const;

    state::Subscription m_subscription;
};

} // namespace kivorel
