/*
 * Keeps two forms of the content: the JSON value as given, and the string derived from it for the
 * engine's text box. The typed setters wrap their argument in a Json and meet in one overload that
 * updates both.
 */
#include "common/objects/textbox.h"

#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"

#include <nlohmann/json.hpp>

namespace nimbo {

Textbox::Textbox() : mDeck(std::make_shared<engine::TextDeck>()), mText(std::make_unique<Json>()) {}

// Defined here, where the JSON library is included, because deleting mText needs the full type.
Textbox::~Textbox() = default;

void Textbox::setString(const char* text) {
    setString(Json(text));
}
void Textbox::setString(const std::string& text) {
    setString(Json(text));
}
void Textbox::setBoolean(bool value) {
    setString(Json(value));
}
void Textbox::setNumber(double value) {
    setString(Json(value));
}
void Textbox::setInteger(std::int64_t value) {
    setString(Json(value));
}
void Textbox::setUnsigned(std::uint64_t value) {
    setString(Json(value));
}

void Textbox::setFont(const std::shared_ptr<Font>& font) {
    util::validate{font};
    mDeck->box().setFont(font->getFont());
}

void Textbox::setString(const Json& value) {
    *mText = value;
    std::string text;
    // Strings are taken out directly, since dump() would add quotes and escapes. Whole numbers
    // also pass through double for display, while mText keeps the original. Null shows as empty
    // text, and arrays and objects as JSON.
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number())
        text = toText(value.get<double>());
    else if (value.is_boolean())
        text = toText(value.get<bool>());
    else if (!value.is_null())
        text = value.dump();
    mDeck->box().setString(text);
}

void Textbox::setAlignment(engine::Align align) {
    mDeck->box().setAlignment(align);
}

std::shared_ptr<Textbox> Textbox::create(Context& context) {
    auto box = std::make_shared<Textbox>();
    setUpTextbox(context, *box);
    return box;
}

void Textbox::setUpTextbox(Context& context, Textbox& box) {
    decorateProp(context, box);
    // The functions below are stored in the box itself, so they capture a plain pointer; a shared
    // one would keep the box alive forever.
    Textbox* t = &box;
    box.setDeck(t->mDeck);
    box.getClassName.override([](const auto&) { return std::string("textbox"); });
    box.destroy.override([t](const Op<void()>::Super& super) {
        super();
        *t->mText = Json();
        t->mDeck->box().setString("");
    });
    box.setSize = [t](double width, double height) { t->mDeck->box().setRect(width, height); };
}

NIMBO_MODULE("common.objects.textbox") {
    contextMgr.registerFactoryMethod(newTextbox, Textbox::create);
}

} // namespace nimbo
