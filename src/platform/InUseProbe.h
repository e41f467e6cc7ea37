#pragma once
// Whether a file is in use by a running program, as the old system's version library told
// before a file was replaced. Linux lets a running executable or an open file be replaced, so
// the probe scans /proc as fuser does: a file counts as in use when a process other than this
// one executes it, has it mapped, or holds it open for writing. Processes this user may not
// examine are not seen.

#include <QString>

namespace platform {

class InUseProbe {
public:
    virtual ~InUseProbe() = default;
    virtual bool inUse(const QString& hostPath) = 0;
};

class ProcInUseProbe : public InUseProbe {
public:
    explicit ProcInUseProbe(QString procRoot = QStringLiteral("/proc"));
    bool inUse(const QString& hostPath) override;

private:
    QString m_procRoot;
};

} // namespace platform
