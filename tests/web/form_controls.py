"""A control of a form the page's API serves, named as the dev host's scripts name it: by words of its label."""

from devhost_process import strip_codes


def control(form, words, takes_value=True):
    """The index of the one control of the served form (a player's "form" in the state) whose label, without its
    "§" codes, holds the words: among the controls that take a value, or with takes_value=False among those that only
    show text (labels, headers)."""
    found = [c["index"] for c in form["controls"]
             if ("value" in c) == takes_value and words in strip_codes(c.get("label", c.get("text", "")))]
    if len(found) != 1:
        raise LookupError(f"{len(found)} controls of the form {form['title']!r} hold {words!r}, not one: {found}")
    return found[0]
