// Minecraft's "§" formatting codes, drawn as Bedrock draws them: sixteen colours and the material colours, bold,
// italic, obfuscated and reset; a line feed breaks the line. As in the game, a colour code keeps bold and italic
// on and only "§r" clears them; an unknown code is dropped.
"use strict";

const SectionCodes = (() => {
    const plain = () => ({ colour: null, bold: false, italic: false, obfuscated: false });

    // The code for the character after a "§", in either case (only ASCII letters fold, as on the console).
    function codeFor(character) {
        const key = /^[A-Z]$/.test(character) ? character.toLowerCase() : character;
        return Object.hasOwn(FormatCodeTable, key) ? FormatCodeTable[key] : undefined;
    }

    // The text as runs of plain text ({ text }) and the codes between them ({ effect, colour }), in order; an
    // unknown code, and a "§" with nothing after it, are dropped, so the text on either side joins.
    function tokens(text) {
        const found = [];
        let run = "";
        const flush = () => {
            if (run) {
                found.push({ text: run });
                run = "";
            }
        };
        // By character, not by UTF-16 unit: the code after a "§" may be one beyond the basic plane.
        const characters = Array.from(text);
        for (let i = 0; i < characters.length; ++i) {
            if (characters[i] !== "§") {
                run += characters[i];
                continue;
            }
            const code = i + 1 < characters.length ? codeFor(characters[++i]) : undefined;
            if (code) {
                flush();
                found.push(code);
            }
        }
        flush();
        return found;
    }

    function apply(style, code) {
        switch (code.effect) {
        case "colour": return { ...style, colour: code.colour };
        case "bold": return { ...style, bold: true };
        case "italic": return { ...style, italic: true };
        case "obfuscated": return { ...style, obfuscated: true };
        default: return plain();
        }
    }

    function span(text, style) {
        const element = document.createElement("span");
        element.textContent = text;
        if (style.colour) {
            element.style.color = style.colour;
        }
        element.classList.toggle("mc-bold", style.bold);
        element.classList.toggle("mc-italic", style.italic);
        element.classList.toggle("mc-obfuscated", style.obfuscated);
        return element;
    }

    // Appends the text to the element, starting in the given style; returns the style at its end, so that text
    // the game joins to it (a slider's value after its label) goes on in that style.
    function render(text, into, start = plain()) {
        let style = start;
        for (const token of tokens(text)) {
            if (token.effect) {
                style = apply(style, token);
                continue;
            }
            token.text.split("\n").forEach((line, index) => {
                if (index > 0) {
                    into.append(document.createElement("br"));
                }
                if (line) {
                    into.append(span(line, style));
                }
            });
        }
        return style;
    }

    // An element holding the formatted text.
    function element(tag, text, className) {
        const made = document.createElement(tag);
        if (className) {
            made.className = className;
        }
        render(text, made);
        return made;
    }

    function strip(text) {
        return text.replace(/§[\s\S]?/gu, "");
    }

    return { tokens, render, element, strip };
})();
