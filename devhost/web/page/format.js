// Minecraft's "§" formatting codes, drawn as Bedrock draws them: sixteen colours and the material colours, bold,
// italic, obfuscated and reset; a line feed breaks the line. As in the game, a colour code keeps bold and italic
// on and only "§r" clears them; an unknown code is dropped.
"use strict";

const SectionCodes = (() => {
    const colours = {
        0: "#000000", 1: "#0000aa", 2: "#00aa00", 3: "#00aaaa", 4: "#aa0000", 5: "#aa00aa", 6: "#ffaa00",
        7: "#aaaaaa", 8: "#555555", 9: "#5555ff", a: "#55ff55", b: "#55ffff", c: "#ff5555", d: "#ff55ff",
        e: "#ffff55", f: "#ffffff", g: "#ddd605", h: "#e3d4d1", i: "#cecaca", j: "#443a3b", m: "#971607",
        n: "#b4684d", p: "#deb12d", q: "#47a036", s: "#2cbaa8", t: "#21497b", u: "#9a5cc6",
    };
    const plain = () => ({ colour: null, bold: false, italic: false, obfuscated: false });

    function apply(style, code) {
        if (code in colours) {
            return { ...style, colour: colours[code] };
        }
        switch (code) {
        case "l": return { ...style, bold: true };
        case "o": return { ...style, italic: true };
        case "k": return { ...style, obfuscated: true };
        case "r": return plain();
        default: return style;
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
        let run = "";
        const flush = () => {
            if (run) {
                into.append(span(run, style));
                run = "";
            }
        };
        // By character, not by UTF-16 unit: the code after a "§" may be one beyond the basic plane.
        const characters = Array.from(text);
        for (let i = 0; i < characters.length; ++i) {
            const c = characters[i];
            if (c === "§") {
                flush();
                if (i + 1 < characters.length) {
                    style = apply(style, characters[++i].toLowerCase());
                }
            } else if (c === "\n") {
                flush();
                into.append(document.createElement("br"));
            } else {
                run += c;
            }
        }
        flush();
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

    return { render, element, strip };
})();
