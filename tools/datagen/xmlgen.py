"""Small helpers that write the game's XML tables as text."""
from xml.sax.saxutils import quoteattr


def element(name, attrs=None, children=None, indent=1):
    pad = "    " * indent
    text = pad + "<" + name
    for key, value in (attrs or []):
        text += " %s=%s" % (key, quoteattr(str(value)))
    if not children:
        return text + " />\n"
    text += ">\n"
    for child in children:
        text += child
    return text + pad + "</" + name + ">\n"


def document(root, children, attrs=None):
    text = '<?xml version="1.0" encoding="euc-kr" ?>\n'
    text += element(root, attrs, children, 0)
    return text
