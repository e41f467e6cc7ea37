#include "installer/script/InstallScript.h"

#include <utility>

namespace installer {

InstallScript::InstallScript(QString hostPath) : m_file(std::move(hostPath)) {}

QString InstallScript::readString(const QString& section, const QString& key, const QString& defaultValue,
                                  int bufferSize) const {
    return m_file.readString(section, key, defaultValue, bufferSize);
}

int InstallScript::readInt(const QString& section, const QString& key, int defaultValue) const {
    return m_file.readInt(section, key, defaultValue);
}

} // namespace installer
