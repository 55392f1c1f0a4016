#pragma once

/// What stands for `character` in an attribute value; null if it is not markup.
constexpr const char* entityOf(char character) {
    switch (character) {
        case '"': return "&quot;";
        case '&': return "&amp;";
        case '\'': return "&apos;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        default: return nullptr;
    }
}
