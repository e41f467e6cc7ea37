// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/AccessibleRoles.h"

#include "installer/windows/ProgressBarFrame.h"

#include <QAccessibleWidget>

namespace installer {
namespace {

// Answers Qt's accessibility queries for widgets whose class alone does not say what they stand
// for. setAccessibleRole makes sure the factory is installed and stores the role on the widget as
// a dynamic property. When Qt later asks about an object, accessibleFor returns an interface with
// a value for a ProgressBarFrame and a plain one with the stored role for other marked widgets.
class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(ProgressBarFrame* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast moves the pointer to the second base class; plain this passed as void* would
        // make Qt call through the wrong subobject.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QStringLiteral("%1%").arg(bar()->percent());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar()->percent(); }
    void setCurrentValue(const QVariant&) override {} // the copy sets it, nobody else
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const ProgressBarFrame* bar() const { return static_cast<const ProgressBarFrame*>(widget()); }
};

constexpr char RoleProperty[] = "installerAccessibleRole";

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    // Tested before the property, so a role stored on a ProgressBarFrame has no effect.
    if (auto* bar = qobject_cast<ProgressBarFrame*>(object))
        return new AccessibleProgressBar(bar);
    const QVariant role = object->property(RoleProperty);
    // The widget test is what makes the static_cast below valid, since a property can sit on any
    // QObject. Unmarked objects get null, which leaves them to Qt's other factories.
    if (role.isValid() && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), role.value<QAccessible::Role>());
    return nullptr;
}

} // namespace

void useAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    useAccessibleRoles();
    widget->setProperty(RoleProperty, QVariant::fromValue(role));
}

} // namespace installer
