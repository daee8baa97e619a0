#!/usr/bin/env python3
"""Writes the message accessor S (s.h and s.cpp) from the English message catalog.

S has one member per key of the catalog, named as the key (a key that is a C++ keyword gets a trailing "_"):
a fixed text becomes a member without parameters, a message with arguments a member that takes them, typed as
the catalog declares them. Each member carries its English text, which it shows when the catalog of the current
language lacks the key.

Usage: generate_accessor.py <en.json> <s.h> <s.cpp>
"""

import json
import re
import sys

PLACEHOLDER = re.compile(r"\{(\d{1,3})\}")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
PLURAL_CATEGORIES = {
    "zero": "Zero",
    "one": "One",
    "two": "Two",
    "few": "Few",
    "many": "Many",
    "other": "Other",
}
# How each argument type is taken and how its text is made.
ARGUMENT_TYPES = {
    "text": ("const QString &{0}", "{0}"),
    "integer": ("int {0}", "QString::number({0})"),
    "value": ("const QVariant &{0}", "{0}.toString()"),
}
RESERVED_MEMBERS = {"S", "of", "current", "load"}
CPP_KEYWORDS = set(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
    compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default
    delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
    reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template this
    thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
    xor_eq""".split()
)


class CatalogError(Exception):
    pass


def no_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise CatalogError(f'key "{key}" appears twice')
        seen[key] = value
    return seen


def member_name(key):
    if not IDENTIFIER.match(key):
        raise CatalogError(f'key "{key}" is not a C++ identifier')
    name = key + "_" if key in CPP_KEYWORDS else key
    if name in RESERVED_MEMBERS:
        raise CatalogError(f'key "{key}" clashes with a member of S')
    return name


def cpp_string(text):
    """The text as a QStringLiteral, with everything outside printable ASCII escaped."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code < 0x20:
            out.append(f"\\{code:03o}")
        elif 0xD800 <= code <= 0xDFFF:
            raise CatalogError(f"text holds a lone surrogate: {text!r}")
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    return 'QStringLiteral("' + "".join(out) + '")'


def comment_text(text):
    return '"' + text.replace("\\", "\\\\").replace("\n", "\\n") + '"'


def check_placeholders(key, pattern, count):
    found = sorted(int(index) for index in PLACEHOLDER.findall(pattern))
    if found != list(range(count)):
        raise CatalogError(f'"{key}": {pattern!r} must use each of its {count} arguments exactly once')


def parse_arguments(key, entry):
    arguments = entry.get("arguments")
    if not isinstance(arguments, list) or not arguments:
        raise CatalogError(f'"{key}": a message with arguments declares them in "arguments"')
    parsed = []
    for argument in arguments:
        if not isinstance(argument, dict) or set(argument) != {"name", "type"}:
            raise CatalogError(f'"{key}": each argument is {{"name": ..., "type": ...}}')
        name, kind = argument["name"], argument["type"]
        if not isinstance(name, str) or not IDENTIFIER.match(name) or name in CPP_KEYWORDS:
            raise CatalogError(f'"{key}": argument name {name!r} is not usable in C++')
        if kind not in ARGUMENT_TYPES:
            raise CatalogError(f'"{key}": argument type {kind!r} is not one of {sorted(ARGUMENT_TYPES)}')
        if name in (other for other, _ in parsed):
            raise CatalogError(f'"{key}": argument "{name}" appears twice')
        parsed.append((name, kind))
    return parsed


def parse_entry(key, entry):
    """(member, declaration, definition) of one key."""
    member = member_name(key)
    if isinstance(entry, str):
        declaration = f"    // {comment_text(entry)}\n    QString {member}() const;\n"
        definition = (
            f"QString S::{member}() const\n{{\n"
            f"    return MessageCatalogs::instance().text(QStringLiteral(\"{key}\"), {cpp_string(entry)});\n}}\n"
        )
        return declaration, definition
    if not isinstance(entry, dict):
        raise CatalogError(f'"{key}": an entry is a text or an object')
    unknown = set(entry) - {"arguments", "text", "plural"}
    if unknown or ("text" in entry) == ("plural" in entry):
        raise CatalogError(f'"{key}": an object entry holds "arguments" and either "text" or "plural"')
    arguments = parse_arguments(key, entry)
    parameters = ", ".join(ARGUMENT_TYPES[kind][0].format(name) for name, kind in arguments)

    if "plural" in entry:
        forms = entry["plural"]
        if len(arguments) != 1 or arguments[0][1] != "integer":
            raise CatalogError(f'"{key}": a plural message takes one integer, the count')
        if not isinstance(forms, dict) or "other" not in forms or set(forms) - set(PLURAL_CATEGORIES):
            raise CatalogError(f'"{key}": plural forms are named {sorted(PLURAL_CATEGORIES)} and include "other"')
        for form in forms.values():
            if not isinstance(form, str):
                raise CatalogError(f'"{key}": each plural form is a text')
            check_placeholders(key, form, 1)
        count = arguments[0][0]
        english = ",\n".join(
            f"            {{PluralCategory::{PLURAL_CATEGORIES[category]}, {cpp_string(form)}}}"
            for category, form in forms.items()
        )
        summary = "; ".join(f"{category}: {comment_text(form)}" for category, form in forms.items())
        declaration = f"    // {summary}\n    QString {member}({parameters}) const;\n"
        definition = (
            f"QString S::{member}({parameters}) const\n{{\n"
            f"    static const PluralForms kEnglish{{\n{english}}};\n"
            f"    return MessageCatalogs::instance().plural(QStringLiteral(\"{key}\"), {count}, kEnglish);\n}}\n"
        )
        return declaration, definition

    pattern = entry["text"]
    if not isinstance(pattern, str):
        raise CatalogError(f'"{key}": "text" is a text')
    check_placeholders(key, pattern, len(arguments))
    texts = ", ".join(ARGUMENT_TYPES[kind][1].format(name) for name, kind in arguments)
    declaration = f"    // {comment_text(pattern)}\n    QString {member}({parameters}) const;\n"
    definition = (
        f"QString S::{member}({parameters}) const\n{{\n"
        f"    const QStringList arguments{{{texts}}};\n"
        f"    return MessageCatalogs::instance().message(QStringLiteral(\"{key}\"),\n"
        f"        MessageFormat::format({cpp_string(pattern)}, arguments), arguments);\n}}\n"
    )
    return declaration, definition


HEADER = """// Generated by app/l10n/generate_accessor.py from the English message catalog; edit the catalog instead.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace quorvel::app {{

// The texts of the user interface: one member per message key, in the language of the latest load. A key that the
// catalog of that language lacks, or a language without a catalog, shows the English text built into the member.
// S holds no state, so every instance gives the texts of the latest load.
class S {{
public:
    // The accessor for a screen; every screen gets the same texts.
    static S of(const QWidget *context = nullptr);
    // The accessor for code without a screen. Before the first load the texts are English.
    static S current();
    // Loads a locale given as a tag ("pl", "pl_PL", "de-AT"): installs the catalog that serves it and makes it the
    // default locale of every text and of date and number formatting.
    static S load(const QString &locale);

{members}}};

}} // namespace quorvel::app
"""

SOURCE = """// Generated by app/l10n/generate_accessor.py from the English message catalog; edit the catalog instead.
#include "app/l10n/s.h"

#include "app/l10n/catalog_registry.h"
#include "app/l10n/message_catalogs.h"
#include "app/l10n/message_format.h"

#include <QStringList>

namespace quorvel::app {{

S S::of(const QWidget *)
{{
    return S();
}}

S S::current()
{{
    return S();
}}

S S::load(const QString &locale)
{{
    CatalogRegistry::loadLocale(locale);
    return S();
}}

{definitions}
}} // namespace quorvel::app
"""


def generate(catalog_path):
    with open(catalog_path, encoding="utf-8") as file:
        catalog = json.load(file, object_pairs_hook=no_duplicates)
    if not isinstance(catalog, dict) or not catalog:
        raise CatalogError("the catalog is a JSON object from key to entry")
    declarations, definitions, members = [], [], set()
    for key, entry in catalog.items():
        member = member_name(key)
        if member in members:
            raise CatalogError(f'key "{key}" gives a member name that another key gives too')
        members.add(member)
        declaration, definition = parse_entry(key, entry)
        declarations.append(declaration)
        definitions.append(definition)
    return HEADER.format(members="".join(declarations)), SOURCE.format(definitions="\n".join(definitions))


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        header, source = generate(argv[1])
    except (CatalogError, ValueError, OSError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    write(argv[2], header)
    write(argv[3], source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
