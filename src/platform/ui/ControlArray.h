#pragma once

#include "platform/core/PlatformError.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace plat {

// Copies what a loaded array element takes from element 0: every stored, writable property of the
// widget (geometry, colours, font, cursor, caption, alignment …) and its dynamic properties, except
// the name, the visibility and a button's chosen state (a loaded option button starts unchosen).
void copyControlLook(const QWidget *from, QWidget *to);

// The name of an array element: "Name(i)", e.g. "Option1(0)", "Shape1(3)".
QString controlArrayElementName(const QString &name, int index);

// Controls that share a name and are told apart by an index. Elements made with the window are
// added with setElement; load(i) makes another one at run time, a copy of element 0's look that
// starts hidden. The window owns the widgets (they are children of element 0's parent); the array
// only refers to them.
template <class T> class ControlArray
{
public:
    explicit ControlArray(const QString &name)
        : m_name(name)
    {
    }
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    const QString &name() const { return m_name; }

    // Places a window-made element at an index and names it.
    void setElement(int index, T *widget)
    {
        widget->setObjectName(controlArrayElementName(m_name, index));
        m_elements[index] = Element { widget, true };
        for (const Wiring &wire : m_wiring)
            wire(index, widget);
    }

    // Makes element i at run time. Loading an index already present raises error 360.
    T *load(int index)
    {
        if (exists(index))
            throw PlatformError(ObjectAlreadyLoaded, QStringLiteral("对象已经装载"));
        T *first = at(0);
        auto *widget = new T(first->parentWidget());
        copyControlLook(first, widget);
        widget->setVisible(false);
        widget->setObjectName(controlArrayElementName(m_name, index));
        m_elements[index] = Element { widget, false };
        for (const Wiring &wire : m_wiring)
            wire(index, widget);
        return widget;
    }

    // Destroys a run-time element. Window-made elements cannot be unloaded (error 362).
    void unload(int index)
    {
        auto it = m_elements.find(index);
        if (it == m_elements.end() || !it->second.widget)
            throw PlatformError(ElementDoesNotExist, QStringLiteral("控件数组元素 %1 不存在").arg(index));
        if (it->second.designed)
            throw PlatformError(CannotUnloadDesigned, QStringLiteral("不能卸载在设计时创建的控件"));
        T *widget = it->second.widget;
        m_elements.erase(it);
        widget->hide();
        widget->setObjectName(QString());
        widget->deleteLater();
    }

    bool exists(int index) const
    {
        auto it = m_elements.find(index);
        return it != m_elements.end() && it->second.widget;
    }

    // The element at an index; an index not loaded raises error 340.
    T *at(int index) const
    {
        auto it = m_elements.find(index);
        if (it == m_elements.end() || !it->second.widget)
            throw PlatformError(ElementDoesNotExist, QStringLiteral("控件数组元素 %1 不存在").arg(index));
        return it->second.widget;
    }
    T *operator[](int index) const { return at(index); }

    int lbound() const { return m_elements.empty() ? 0 : m_elements.begin()->first; }
    int ubound() const { return m_elements.empty() ? -1 : m_elements.rbegin()->first; }
    int count() const { return int(m_elements.size()); }
    std::vector<int> indexes() const
    {
        std::vector<int> out;
        for (const auto &[index, element] : m_elements)
            out.push_back(index);
        return out;
    }

    // Runs for every element present and every element placed or loaded later: the place to connect
    // an element's signals to the array's handler with the element's index.
    using Wiring = std::function<void(int index, T *widget)>;
    void wire(const Wiring &wiring)
    {
        m_wiring.push_back(wiring);
        for (const auto &[index, element] : m_elements) {
            if (element.widget)
                wiring(index, element.widget);
        }
    }

private:
    static constexpr int ElementDoesNotExist = 340;
    static constexpr int ObjectAlreadyLoaded = 360;
    static constexpr int CannotUnloadDesigned = 362;

    struct Element
    {
        QPointer<T> widget;
        bool designed = false;
    };

    QString m_name;
    std::map<int, Element> m_elements;
    std::vector<Wiring> m_wiring;
};

} // namespace plat
