#pragma once

#include "platform/ui/messages.h"

#include <QString>

#include <optional>
#include <type_traits>

// What a check or a save says when it will not go on, for the window to show:
// checks and saves return it and show nothing themselves; the window shows it
// with ShowRefusal and puts the focus where it says.

// The field a refusal sends the focus to, named by the refusing window's own
// field enum (each such enum starts with None = 0: the focus stays), and for
// a grid cell its row.
struct FieldRef {
    int field = 0;
    int row = -1;

    constexpr FieldRef() = default;
    template <class Field>
        requires std::is_enum_v<Field>
    constexpr FieldRef(Field f, int r = -1) : field(int(f)), row(r)
    {
    }

    template <class Field>
        requires std::is_enum_v<Field>
    constexpr Field as() const
    {
        return Field(field);
    }
    bool operator==(const FieldRef &) const = default;
};

struct Refusal {
    QString text;   // empty: a beep only, no box
    QString title;  // "" shows the application title
    FieldRef focus;
    Ui::Icon icon = Ui::Icon::Exclamation;
    // The user was told already where it happened (a file error reported by
    // the record layer, a question answered No): nothing more to show.
    bool told = false;
    bool operator==(const Refusal &) const = default;

    static Refusal alreadyTold(FieldRef focus = {})
    {
        Refusal refusal;
        refusal.focus = focus;
        refusal.told = true;
        return refusal;
    }
};

using CheckResult = std::optional<Refusal>;

// Beeps and, unless the refusal is a beep only, shows its box; shows nothing
// for a refusal the user was already told of.
void ShowRefusal(const Refusal &refusal);

// How a save ended: the registration written, or why not.
struct SaveOutcome {
    std::optional<qint32> registrationNumber;
    Refusal refusal;  // when refused
    // Written, and what the user is to be told once about it (a part the save
    // left unwritten on purpose); empty for nothing. The window shows it.
    QString notice;
    bool refused() const { return !registrationNumber; }

    static SaveOutcome written(qint32 number, QString notice = QString())
    {
        return {number, {}, std::move(notice)};
    }
    static SaveOutcome refusedWith(Refusal refusal)
    {
        return {std::nullopt, std::move(refusal), QString()};
    }
};
