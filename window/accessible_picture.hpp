#pragma once

// To assistive technology a cell or today's mark is a picture with a name, like an image's
// alternative text; a bare widget would be a "filler", which screen readers pass over. Each
// such widget class makes itself known when it is built, so that any window holding one, in
// the program or in a test, is as accessible as the other.

#include <QAccessibleWidget>
#include <QWidget>

namespace pollen {

// A picture says its name and, if it has one, its own description; never its tooltip, which
// is written for the eye and which Qt would otherwise read out in the description's place.
class AccessiblePicture final : public QAccessibleWidget {
public:
    explicit AccessiblePicture(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Description ? widget()->accessibleDescription() : QAccessibleWidget::text(t);
    }
};

namespace detail {
template <typename Widget>
QAccessibleInterface *pictureFactory(const QString &, QObject *object)
{
    // Found by its type, not its class's name.
    auto *widget = qobject_cast<Widget *>(object);
    return widget != nullptr ? new AccessiblePicture(widget) : nullptr;
}
} // namespace detail

// Qt forgets the factories when its application ends, and ignores a second install of the
// same one; a widget calls this as it is built.
template <typename Widget>
void makeAccessibleAsPicture()
{
    QAccessible::installFactory(&detail::pictureFactory<Widget>);
}

} // namespace pollen
