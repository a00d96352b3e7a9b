/*
 * Implements the integer store over one QSettings object that each instance owns. TryReadInteger
 * parses the stored value as text and checks it against the caller's range. ReadInteger builds on
 * it and substitutes the caller's default. WriteInteger syncs after every set, so its result
 * reflects the flush to disk.
 */
#include "platform/vid_settings_store.h"

#include <QSettings>

namespace korvane {

TSettingsStore::TSettingsStore()
    : FSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            kSettingsOrganization, kSettingsApplication)) {}

TSettingsStore::~TSettingsStore() = default;

bool TSettingsStore::ValueExists(const QString& name) const {
    return FSettings->contains(name);
}

std::optional<int32_t> TSettingsStore::TryReadInteger(const QString& name, int32_t minimum,
                                                      int32_t maximum) const {
    const QVariant value = FSettings->value(name);
    // Hand-edited files give strings, our own writes give strings too once
    // read back; lists and other shapes are not numbers.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList ||
        value.typeId() == QMetaType::QVariantList) {
        return std::nullopt;
    }
    bool ok = false;
    // Parsing the trimmed text in base 10 accepts " 42 " but rejects "0x2A" and "4.2". The 64-bit
    // result is compared before narrowing, so "3000000000" fails against the int32 maximum instead
    // of wrapping.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || number < minimum || number > maximum) {
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

int32_t TSettingsStore::ReadInteger(const QString& name, int32_t fallback, int32_t minimum,
                                    int32_t maximum) const {
    return TryReadInteger(name, minimum, maximum).value_or(fallback);
}

bool TSettingsStore::WriteInteger(const QString& name, int32_t value) {
    FSettings->setValue(name, value);
    // setValue only stages the change. The sync is what writes the file, so status is read after
    // it.
    FSettings->sync();
    return FSettings->status() == QSettings::NoError;
}

QString TSettingsStore::FileName() const {
    return FSettings->fileName();
}

} // namespace korvane
