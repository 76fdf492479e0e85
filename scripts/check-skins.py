#!/usr/bin/env python3
"""Checks the two skin folders, their Language.ini files and Help.txt against what the program
relies on:

- every skin file parses, uses only the toolkit's element names, and every page element of
  "skin.xml" has its page file;
- every control the program looks up exists in "skin.xml" of both languages, with the kind the
  program expects; names are unique, and both languages hold the same names in the same files;
- the tab strip holds the eleven headers in tab order, each with a fixed width and its option;
- both Language.ini files hold the same sections and keys, none empty, none longer than the
  program reads, and the texts that the program compares with skin captions match them;
- the port choices hold values that the port opening can read; pictures exist;
- Help.txt is shown whole (at most 9999 bytes, no zero byte).

Usage: check-skins.py [repository root]      check the repository (default: above this script)
       check-skins.py --self-test            show that each check catches its fault
Exit code 0 when everything holds, 1 otherwise (each problem on its own line).
"""

import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

LANGUAGES = {"ConifgENRes": "English", "ConifgRes": "Chinese"}
SKIN_DIR = "skin"

KNOWN_ELEMENTS = {"Window", "Font", "Control", "Container", "VerticalLayout", "HorizontalLayout",
                  "GroupBox", "TabLayout", "Label", "Text", "Button", "Option", "Edit", "Combo",
                  "ListLabelElement", "RichEdit"}
CONTAINERS = {"Container", "VerticalLayout", "HorizontalLayout", "GroupBox", "TabLayout"}

# Page elements with their own file name; any other page element uses "<element>.xml".
PAGE_FILES = {
    "ComputerExamine": "ComputerExamine.xml",
    "WorkTab": "WorkTab.xml",
    "Wireless": "Wireless.xml",
    "ServiceCentre": "Service Centre.xml",
    "SerialPort": "Serial port.xml",
    "Global_Parameter": "Global Parameter.xml",
    "Equipment_Management": "Equipment Management.xml",
}

TAB_NAMES = ["WorkModeTab", "ServerTab", "SerialTab", "IOTab", "WirelessTab", "GlobalTab",
             "EquimentTab", "LoraTab", "ZigbeeTab", "GPSTab", "OperationTab"]

# Controls of the main skin that the program looks up or dispatches on, with accepted kinds.
BUTTONS = ["closebtn", "maxbtn", "restorebtn", "minbtn", "Open", "Login", "Clear", "Load",
           "Save", "RestoreFactory", "LoadFromFile", "SaveToFile", "SetTime", "GetVer",
           "READFILELOG", "CPIN", "CSQ", "quit", "TabLeft", "TabRight"]
REQUIRED_MAIN = dict(
    [(name, {"Button"}) for name in BUTTONS] +
    [(name, {"Combo"}) for name in ("SerialPort", "BaudRate1", "Checkcode", "Language")] +
    [(name, {"Label", "Text"}) for name in ("DeviceState", "Ver", "VerDown")] +
    [(name, {"RichEdit"}) for name in ("richedit", "HelpRichEdit")] +
    [("helpGroupBox", CONTAINERS), ("switch", {"TabLayout"}),
     ("HorizontalLayoutUI6", {"HorizontalLayout"})] +
    [(name, CONTAINERS) for name in TAB_NAMES] +
    [(name[:-3], {"Option"}) for name in TAB_NAMES])

# Every section and key that the program reads from Language.ini.
REQUIRED_TEXTS = {
    "WinMain": ["WorkThread"],
    "WorkerJobThreadProc": ["OutTime", "SaveSuccess", "SaveError", "FactorySuccess",
                            "FactoryError"],
    "ComSend": ["send"],
    "Notify": ["IpNotice", "ServerCount"],
    "OnStartCom": ["Open", "Close", "OpenNotice", "CloseNotice", "OpenError"],
    "SaveToFile": ["OpenError", "WriteError"],
    "onLoadFrommFile": ["ReadError", "NoListing", "LineEnds", "Cut", "Incomplete"],
    "QueueChangedParams": ["LineBreak"],
    "SetDeviceState": ["szLoginOn", "szLoginOff"],
    "ModeTabItemChange": ["ServerTitle1", "ServerTitle2", "Server's Label1", "Server's Label2"],
    "InitValue": ["Text"],
    "Protocolmodel": ["Text"],
    "DIO workmode": ["Text1", "Text2", "Text3", "Text4", "Text5"],
}
LANG_TEXT_LIMIT = 199       # bytes a text lookup returns
HELP_FALLBACK_LIMIT = 97    # the help fallback and its line end pass through 100 bytes
HELP_LIMIT = 9999           # bytes of Help.txt that the help view shows

PROTOCOL_WORDS = ["PROT", "DCUDP", "DCTCP", "TRNS", "SMSCLI", "SMSSER", "HTTP", "MTCP/MRTU",
                  "MQTT"]
FRAME_CODE = re.compile(r"^[NEOMS][5-8][12]$")


# --- Reading ------------------------------------------------------------------------------------


def parse_xml(path, problems):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        problems.append("%s: cannot parse: %s" % (path, error))
        return None


def read_language_ini(path, problems):
    """Reads the file as the program does (a leading byte order mark skipped, ";" lines are
    comments, names compared without case, blanks trimmed, one pair of wrapping quotes dropped)
    and reports the lines that the program would ignore or read twice."""
    try:
        data = open(path, "rb").read()
    except OSError as error:
        problems.append("%s: cannot read: %s" % (path, error))
        return {}
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        problems.append("%s: not UTF-8: %s" % (path, error))
        return {}
    sections = {}
    current = None
    for number, line in enumerate(text.splitlines(), 1):
        where = "%s:%d" % (path, number)
        stripped = line.strip()
        if not stripped or stripped.startswith(";"):
            continue
        if stripped.startswith("[") and stripped.endswith("]"):
            name = stripped[1:-1].strip()
            same = [s for s in sections if s.lower() == name.lower()]
            current = sections[same[0]] if same else sections.setdefault(name, {})
            continue
        key, _, value = (part.strip() for part in stripped.partition("="))
        if not _ or not key:
            problems.append("%s: ignored, neither a section nor key=value: %r" % (where, stripped))
            continue
        if current is None:
            problems.append("%s: key %r outside any section" % (where, key))
            continue
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            value = value[1:-1]
        if key.lower() in (k.lower() for k in current):
            problems.append("%s: key %r appears twice in its section; the first one counts"
                            % (where, key))
            continue
        current[key] = value
    return sections


def walk(element, parents=()):
    yield element, parents
    for child in element:
        yield from walk(child, parents + (element,))


def combo_items(combo):
    return [item.get("text", "") for item in combo if item.tag == "ListLabelElement"]


def selected_index(combo):
    items = [item for item in combo if item.tag == "ListLabelElement"]
    chosen = [i for i, item in enumerate(items) if item.get("selected") == "true"]
    return chosen[0] if len(chosen) == 1 else None


def int_list(text, count):
    try:
        values = [int(part) for part in (text or "").split(",")]
    except ValueError:
        return None
    return values if len(values) == count else None


# --- One skin folder ------------------------------------------------------------------------------


class Skin:
    """The parsed files of one language: the main skin, its pages and its texts."""

    def __init__(self, folder, problems):
        self.folder = folder
        self.controls = {}   # control name -> (file name, element)
        self.main = parse_xml(os.path.join(folder, "skin.xml"), problems)
        self.pages = []      # page element names inside "switch", in order
        self.texts = read_language_ini(os.path.join(folder, "Language.ini"), problems)

    def text(self, section, key):
        for s, keys in self.texts.items():
            if s.lower() == section.lower():
                for k, value in keys.items():
                    if k.lower() == key.lower():
                        return value
        return None


def check_elements(skin, file_name, root, problems, page_parent=None):
    """Element names, names of controls, fonts and pictures of one file. Returns the page
    elements found (main skin only)."""
    where = os.path.join(skin.folder, file_name)
    pages = []
    fonts = {f.get("id") for f in (skin.main if skin.main is not None else []) if f.tag == "Font"}
    for element, parents in walk(root):
        tag = element.tag
        parent = parents[-1] if parents else None
        if tag not in KNOWN_ELEMENTS:
            if page_parent is not None and parent is page_parent:
                pages.append(tag)
            else:
                problems.append("%s: unknown element <%s> outside the tab layout \"switch\"; "
                                "it would be built as a page or dropped" % (where, tag))
            continue
        if tag == "ListLabelElement" and (parent is None or parent.tag != "Combo"):
            problems.append("%s: <ListLabelElement> outside a <Combo>" % where)
        name = element.get("name") if tag not in ("Window", "Font") else None
        if name is not None:
            if name in skin.controls:
                problems.append("%s: control name %r used twice (also in %s)"
                                % (where, name, skin.controls[name][0]))
            else:
                skin.controls[name] = (file_name, element)
        if element.get("font") is not None and element.get("font") not in fonts:
            problems.append("%s: font %s of %r is not defined in skin.xml"
                            % (where, element.get("font"), name or tag))
        image = element.get("bkimage")
        if image:
            if not os.path.isfile(os.path.join(skin.folder, image)):
                problems.append("%s: picture %r is missing" % (where, image))
            for word, other in (("disable", "enable"), ("enable", "disable")):
                if word in image:
                    twin = image.replace(word, other)
                    if not os.path.isfile(os.path.join(skin.folder, twin)):
                        problems.append("%s: switch picture %r has no twin %r"
                                        % (where, image, twin))
                    break
        if tag == "Option" and (parent is None or parent.get("name") not in TAB_NAMES):
            # Every selected option reaches the tab dispatch: it must not pick a tab page.
            if not name or any(name in tab for tab in TAB_NAMES):
                problems.append("%s: option %r would select a tab page" % (where, name))
    return pages


def check_main(skin, language, problems):
    main = skin.main
    where = os.path.join(skin.folder, "skin.xml")
    if main.tag != "Window":
        problems.append("%s: root is <%s>, not <Window>" % (where, main.tag))
    if int_list(main.get("size"), 2) is None or int_list(main.get("caption"), 4) is None:
        problems.append("%s: <Window> needs size=\"w,h\" and caption=\"l,t,r,b\"" % where)
    if not any(f.tag == "Font" and f.get("default") == "true" for f in main):
        problems.append("%s: no default font" % where)
    if not os.path.isfile(os.path.join(skin.folder, "icon108.png")):
        problems.append("%s: window icon icon108.png is missing" % skin.folder)

    switch = next((e for e, _ in walk(main) if e.get("name") == "switch"), None)
    skin.pages = check_elements(skin, "skin.xml", main, problems, page_parent=switch)
    if len(skin.pages) != len(TAB_NAMES) or len(set(skin.pages)) != len(skin.pages):
        problems.append("%s: \"switch\" needs %d different page elements, has %s"
                        % (where, len(TAB_NAMES), skin.pages))
    for page in skin.pages:
        file_name = PAGE_FILES.get(page, page + ".xml")
        root = parse_xml(os.path.join(skin.folder, file_name), problems)
        if root is not None:
            check_elements(skin, file_name, root, problems)

    for name, kinds in REQUIRED_MAIN.items():
        found = skin.controls.get(name)
        if found is None or found[0] != "skin.xml":
            problems.append("%s: control %r is missing" % (where, name))
        elif found[1].tag not in kinds:
            problems.append("%s: control %r is <%s>, expected one of %s"
                            % (where, name, found[1].tag, sorted(kinds)))
    controls = {name: element for name, (_, element) in skin.controls.items()}
    if "maxbtn" in controls and controls["maxbtn"].get("visible") == "false":
        problems.append("%s: \"maxbtn\" must be visible at start" % where)
    if "restorebtn" in controls and controls["restorebtn"].get("visible") != "false":
        problems.append("%s: \"restorebtn\" must be hidden at start" % where)
    for name in ("HelpRichEdit", "richedit"):
        if name in controls and controls[name].get("readonly") != "true":
            problems.append("%s: %r must be read-only" % (where, name))

    strip = controls.get("HorizontalLayoutUI6")
    if strip is not None:
        if not (strip.get("width") or "").isdigit():
            problems.append("%s: the tab strip needs a fixed width" % where)
        headers = [child.get("name") for child in strip]
        if headers != TAB_NAMES:
            problems.append("%s: tab headers are %s, expected %s" % (where, headers, TAB_NAMES))
        for header in strip:
            label = header.get("name")
            if not (header.get("width") or "").isdigit():
                problems.append("%s: tab header %r needs a fixed width" % (where, label))
            options = [c for c in header if c.tag == "Option"]
            if (label in TAB_NAMES and
                    (len(options) != 1 or options[0].get("name") != label[:-3] or
                     options[0].get("group") != "tabs")):
                problems.append("%s: tab header %r must hold one option %r of group \"tabs\""
                                % (where, label, label[:-3]))

    check_choices(skin, language, controls, where, problems)


def check_choices(skin, language, controls, where, problems):
    """Drop-down items that the program reads back or compares with Language.ini texts."""
    def items_of(name):
        return combo_items(controls[name]) if name in controls else None

    bauds = items_of("BaudRate1")
    if bauds is not None:
        if not bauds or not all(b.isdigit() and int(b) > 0 for b in bauds):
            problems.append("%s: \"BaudRate1\" items must be positive numbers: %s" % (where, bauds))
        if selected_index(controls["BaudRate1"]) is None:
            problems.append("%s: \"BaudRate1\" needs one selected item" % where)
    frames = items_of("Checkcode")
    if frames is not None:
        wrong = [f for f in frames if not FRAME_CODE.match(f)]
        if not frames or wrong:
            problems.append("%s: \"Checkcode\" items must be parity, data bits, stop bits "
                            "such as N81: %s" % (where, wrong or frames))
        if selected_index(controls["Checkcode"]) is None:
            problems.append("%s: \"Checkcode\" needs one selected item" % where)
    languages = items_of("Language")
    if languages is not None:
        if len(languages) != 2 or languages[0] != "English":
            problems.append("%s: \"Language\" items must be English, then Chinese: %s"
                            % (where, languages))
        wanted = 0 if language == "English" else 1
        if selected_index(controls["Language"]) != wanted:
            problems.append("%s: \"Language\" must have item %d selected" % (where, wanted))
    if items_of("SerialPort"):
        problems.append("%s: \"SerialPort\" must be empty; it is filled at run time" % where)

    def same_text(control, section, key):
        if control in controls and skin.text(section, key) is not None:
            shown = controls[control].get("text", "")
            if shown != skin.text(section, key):
                problems.append("%s: %r shows %r, but [%s] %s is %r"
                                % (where, control, shown, section, key, skin.text(section, key)))
    same_text("Open", "OnStartCom", "Open")
    same_text("DeviceState", "SetDeviceState", "szLoginOff")

    modes = [skin.text("DIO workmode", "Text%d" % i) for i in range(1, 6)]
    expected = {
        "Protocolmodel": PROTOCOL_WORDS + [skin.text("Protocolmodel", "Text")],
        "DIO1 workmode": modes,
        "DIO2 workmode": modes,
        "DIO3 workmode": [modes[0], modes[4]],
    }
    for name, wanted in expected.items():
        found = items_of(name)
        if found is not None and found != wanted:
            problems.append("%s: items of %r are %s, Language.ini gives %s"
                            % (skin.folder, name, found, wanted))


def check_texts(skins, problems):
    for skin in skins:
        where = os.path.join(skin.folder, "Language.ini")
        for section, keys in REQUIRED_TEXTS.items():
            for key in keys:
                if skin.text(section, key) is None:
                    problems.append("%s: [%s] %s is missing" % (where, section, key))
        for section, keys in skin.texts.items():
            for key, value in keys.items():
                size = len(value.encode("utf-8"))
                if not value:
                    problems.append("%s: [%s] %s is empty" % (where, section, key))
                elif size > LANG_TEXT_LIMIT:
                    problems.append("%s: [%s] %s has %d bytes; only %d are read"
                                    % (where, section, key, size, LANG_TEXT_LIMIT))
        fallback = skin.text("InitValue", "Text") or ""
        if len(fallback.encode("utf-8")) > HELP_FALLBACK_LIMIT:
            problems.append("%s: [InitValue] Text must stay within %d bytes"
                            % (where, HELP_FALLBACK_LIMIT))
        modes = [skin.text("DIO workmode", "Text%d" % i) for i in range(1, 6)]
        if None not in modes and len(set(modes)) != len(modes):
            problems.append("%s: the five [DIO workmode] texts must differ" % where)
        if skin.text("Protocolmodel", "Text") in PROTOCOL_WORDS:
            problems.append("%s: [Protocolmodel] Text must differ from the protocol words" % where)

    first, second = skins
    for a, b in ((first, second), (second, first)):
        for section, keys in a.texts.items():
            for key in keys:
                if b.text(section, key) is None:
                    problems.append("%s has [%s] %s, %s does not"
                                    % (os.path.join(a.folder, "Language.ini"), section, key,
                                       os.path.join(b.folder, "Language.ini")))


def check_languages_alike(skins, problems):
    """Both languages must offer the same controls in the same files with the same kinds."""
    first, second = skins
    for a, b in ((first, second), (second, first)):
        for name, (file_name, element) in sorted(a.controls.items()):
            other = b.controls.get(name)
            if other is None:
                problems.append("%s: control %r exists only in %s"
                                % (b.folder, name, os.path.join(a.folder, file_name)))
            elif a is first and (other[0] != file_name or other[1].tag != element.tag):
                problems.append("control %r is <%s> in %s but <%s> in %s"
                                % (name, element.tag, os.path.join(a.folder, file_name),
                                   other[1].tag, os.path.join(b.folder, other[0])))
    if first.pages != second.pages:
        problems.append("the page elements differ: %s has %s, %s has %s"
                        % (first.folder, first.pages, second.folder, second.pages))


def check_help(root, problems):
    path = os.path.join(root, "Help.txt")
    try:
        data = open(path, "rb").read()
    except OSError as error:
        problems.append("%s: cannot read: %s" % (path, error))
        return
    if len(data) > HELP_LIMIT:
        problems.append("%s: %d bytes; the help view shows only %d" % (path, len(data), HELP_LIMIT))
    if b"\0" in data:
        problems.append("%s: holds a zero byte; the help view stops there" % path)
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append("%s: not UTF-8: %s" % (path, error))


def check(root):
    problems = []
    skins = []
    for folder, language in LANGUAGES.items():
        skin = Skin(os.path.join(root, SKIN_DIR, folder), problems)
        if skin.main is not None:
            check_main(skin, language, problems)
        skins.append(skin)
    check_texts(skins, problems)
    if all(skin.main is not None for skin in skins):
        check_languages_alike(skins, problems)
    check_help(root, problems)
    return problems


# --- Self-test: each case breaks a copy of the files and expects its problem -------------------

EN = "skin/ConifgENRes/"
ZH = "skin/ConifgRes/"
# Each case: what breaks, its edits (file, text to replace or None for the whole file,
# replacement or None to delete the file), a fragment the problems must hold and, optionally,
# one they must not hold.
SELF_TEST_CASES = [
    ("caption button missing", [(ZH + "skin.xml", 'name="closebtn"', 'name="close"')],
     "'closebtn' is missing"),
    ("wrong control kind",
     [(EN + "skin.xml", '<Label name="DeviceState"', '<Button name="DeviceState"')],
     "expected one of"),
    ("restore button shown", [(EN + "skin.xml", 'tooltip="Restore" visible="false"', "")],
     "hidden at start"),
    ("malformed skin", [(EN + "skin.xml", "</Window>", "")], "cannot parse"),
    ("misspelt element", [(EN + "skin.xml", '<Label name="Ver"', '<Lable name="Ver"')],
     "unknown element <Lable>"),
    ("page file missing", [(ZH + "Serial port.xml", None, None)], "Serial port.xml"),
    ("header renamed", [(EN + "skin.xml", 'name="ServerTab"', 'name="ServersTab"')],
     "tab headers are"),
    ("option of other group", [(ZH + "skin.xml", 'name="IO" group="tabs"', 'name="IO" group="t"')],
     "'IOTab' must hold one option"),
    ("stray option picks a tab", [(EN + "WorkTab.xml", "<Control/>", '<Option name="Mode"/>')],
     "would select a tab page"),
    ("duplicate name", [(EN + "skin.xml", 'name="Ver"', 'name="VerDown"')], "used twice"),
    ("control in one language", [(EN + "GPSPage.xml", "<Control/>", '<Edit name="GPS X"/>')],
     "exists only in"),
    ("picture missing", [(ZH + "tab_left.png", None, None)], "'tab_left.png' is missing"),
    ("switch twin missing",
     [(EN + "Wireless.xml", "<Control/>", '<Button name="s" bkimage="sw_enable.png"/>')],
     "has no twin"),
    ("key missing", [(EN + "Language.ini", "szLoginOn=In setting mode\n", "")],
     "[SetDeviceState] szLoginOn is missing"),
    ("value empty", [(ZH + "Language.ini", "send=发送", "send=")], "[ComSend] send is empty"),
    ("value too long", [(ZH + "Language.ini", "ReadError=", "ReadError=" + "长" * 67)],
     "only 199 are read"),
    ("comment not marked", [(EN + "Language.ini", "; Texts", "# Texts")], "ignored, neither"),
    ("key given twice", [(ZH + "Language.ini", "[ComSend]\n", "[ComSend]\nSend=发\n")],
     "appears twice"),
    ("port caption drifts", [(ZH + "Language.ini", "Open=打开串口", "Open=打开")], "'Open' shows"),
    ("work-mode text drifts",
     [(ZH + "IOPage.xml", '<ListLabelElement text="禁用"/>', '<ListLabelElement text="停用"/>')],
     "ConifgRes: items of 'DIO1 workmode'", "ConifgENRes: items of"),
    ("bad frame code", [(EN + "skin.xml", 'text="E72"', 'text="E7"')], "\"Checkcode\" items"),
    ("English not first", [(ZH + "skin.xml", '<ListLabelElement text="English"/>', "")],
     "\"Language\" items"),
    ("help too long", [("Help.txt", None, "x" * 10000)], "shows only 9999"),
    ("help with zero byte", [("Help.txt", None, "help\0")], "zero byte"),
]


def apply_edit(root, rel, old, new):
    path = os.path.join(root, rel)
    if new is None:
        os.remove(path)
        return True
    content = new
    if old is not None:
        content = open(path, encoding="utf-8").read()
        if old not in content:
            return False
        content = content.replace(old, new, 1)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(content)
    return True


def self_test(root):
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "repo")

        def fresh():
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(os.path.join(root, SKIN_DIR), os.path.join(copy, SKIN_DIR))
            shutil.copy(os.path.join(root, "Help.txt"), copy)

        fresh()
        if check(copy):
            print("self-test: the unchanged files already fail")
            return 1
        for what, edits, expected, *unexpected in SELF_TEST_CASES:
            fresh()
            if not all(apply_edit(copy, *edit) for edit in edits):
                print("self-test %r: an edit no longer applies to the files" % what)
                failures += 1
                continue
            found = check(copy)
            if not any(expected in p for p in found):
                print("self-test %r: expected a problem with %r, got %s" % (what, expected, found))
                failures += 1
            elif unexpected and any(unexpected[0] in p for p in found):
                print("self-test %r: unexpected problem %r in %s" % (what, unexpected[0], found))
                failures += 1
    print("self-test: %d of %d cases caught" % (len(SELF_TEST_CASES) - failures,
                                                 len(SELF_TEST_CASES)))
    return 1 if failures else 0


def main(argv):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test(argv[2] if len(argv) > 2 else here)
    root = argv[1] if len(argv) > 1 else here
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print("%d problem(s) in the skins" % len(problems))
        return 1
    print("skins, texts and help are consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
