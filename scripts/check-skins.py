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
- every parameter of the catalogue (but the LoRa version and the device type) has its control,
  named like it and of its kind, on the page of its tab; the secrets are password edits; the
  drop-downs start without a choice;
- every row, box and title that the program shows, hides, sizes or captions exists; hiding a
  named layout hides the fields whose write-back follows it and no other; each height that the
  program gives a box is the height of the rows it leaves visible, and every field it hides is
  one it stops writing back;
- the drop-downs hold the items the program counts on, and items that the terminal reports are
  spelled alike in both languages;
- the page files are what scripts/make-pages.py writes;
- Help.txt is shown whole (at most 9999 bytes, no zero byte).

Usage: check-skins.py [repository root]      check the repository (default: above this script)
       check-skins.py --self-test            show that each check catches its fault
Exit code 0 when everything holds, 1 otherwise (each problem on its own line).
"""

import importlib.util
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
    "onLoadFrommFile": ["ReadError", "ReadMissing", "ReadNoRight", "ReadNotAFile", "ReadFailed",
                        "NoListing", "TooLong", "EndMark", "Cut", "LineEnds", "LineEndsCr",
                        "ZeroByte", "LongValue", "Incomplete"],
    "QueueChangedParams": ["LineBreak", "TooLong", "NotInCodePage"],
    "SetDeviceState": ["szLoginOn", "szLoginOff"],
    "ChangeLanguage": ["StoreError", "StartError"],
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
        self.parents = {}    # control name -> its containers, outermost first
        self.page_roots = {}  # page file name -> root element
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
                skin.parents[name] = parents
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
            skin.page_roots[file_name] = root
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
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    table = read_param_table(os.path.join(here, PARAM_TABLE), problems)
    for folder, language in LANGUAGES.items():
        skin = Skin(os.path.join(root, SKIN_DIR, folder), problems)
        if skin.main is not None:
            check_main(skin, language, problems)
            check_params(skin, table, problems)
            check_layouts(skin, table, problems)
            check_heights(skin, table, problems)
            check_items(skin, problems)
        skins.append(skin)
    check_texts(skins, problems)
    if all(skin.main is not None for skin in skins):
        check_languages_alike(skins, problems)
        check_items_alike(skins, problems)
    check_pages_written(root, problems)
    check_help(root, problems)
    return problems


# --- The parameter pages --------------------------------------------------------------------------

PARAM_TABLE = os.path.join("tests", "catalogue", "data", "param_table.tsv")
KIND_ELEMENTS = {"E": "Edit", "C": "Combo"}
# Parameters without a control of their own: the LoRa version is only remembered, the device type
# only decides which option tabs are shown.
NO_CONTROL = {"LORA ver", "Device Type"}
SECRETS = ["Password", "MQTT Password", "DTU SMS configure password", "Sms Daemon Password",
           "On-line data", "Offline data"]
# The switch pictures of each data-route parameter, on the page of its tab.
SWITCHES = {
    "EL transmit channel": ["Lora2COM", "COM2Lora", "Lora2GPRS", "GPRS2Lora"],
    "EL transmit channel_Z": ["Zigbee2COM", "COM2Zigbee", "Zigbee2GPRS", "GPRS2Zigbee"],
    "EL transmit channel_G": ["GPS2COM", "COM2GPS", "GPS2GPRS", "GPRS2GPS", "GPRS2COM",
                              "COM2GPRS"],
}


def dio(n, extra_adc=False):
    p = "DIO%d " % n
    names = [p + "protocol", p + "interface", p + "SMS number", p + "reported methods",
             p + "reported times", p + "query command", "1The DIO%d data format" % n,
             p + "high level information", p + "low level information",
             p + "and mapping center", p + "upper threshold", p + "lower threshold",
             p + "output control result"]
    return names + (["DIO3 ADCType"] if extra_adc else [])


# Named layouts whose fields are written back only while they are shown: the parameters that
# follow each one, and those that only its hiding makes inactive.
LAYOUTS = {
    "ModeHorizontalLayout1": (["Modem'sID number", "PhoneNO."], []),
    "ModeHorizontalLayout1.1": (["Modem'sID number"], []),
    "ModeHorizontalLayout1.2": (["Deliver Recved Tcp Data Directly"], []),
    "ModeLayout1.1": (["sms Phone%d No" % i for i in range(1, 6)], []),
    "ModeLayout1.2": (["Show Phone NO", "Encode Hex SMS", "Send Hex SMS"], []),
    "ModeHorizontalLayout2": (["DeviceModel", "Transferprotocol"], []),
    "ModeHorizontalLayout4": (["RegistrationAndHeart"], []),
    "ModeHorizontalLayout5": (["ListenPort"], []),
    "ModeHorizontalLayout6": ([], []),
    "ModeHorizontalLayout7": (["RegisterbHex"], []),
    "ModeHorizontalLayout8": (["RegisterInfo", "RegistrationReplyInfo", "HeartbeatPacket",
                               "HeartbeatPacketReplyInfo"], []),
    "ActivateHorizontalLayout7": (["ActivationPhoneNO."], []),
    "ActivateHorizontalLayout8": (["SMSActivationNO."], []),
    "ActivateHorizontalLayout9": (["I/O1 Mode", "I/O2 Mode"], []),
    "ActivateHorizontalLayout2": (["On-line data", "Offline data"], []),
    "ActivateHorizontalLayout3": (["ActivationInterface", "DataFormat"], []),
    "ActivateHorizontalLayout4": (["IOactivationmethods"], []),
    "ActivateHorizontalLayout5": (["I/O selection"], []),
    "ActivateHorizontalLayout6": (["I/O1 control", "I/O2 control"], []),
    "ActivateHorizontalLayout6.1.1": (["I/O3 control"], []),
    "ActivateHorizontalLayout6.1.2": (["Sms Daemon Password"], []),
    "DebugHorizontalLayout1": (["Debugging  port"], []),
    "ServiceGroupBox": (["Server's Ip", "Server's Port"],
                        ["Secondary Server's Ip", "Secondary Server's Port"] +
                        ["Server%d's %s" % (i, w) for i in range(2, 6) for w in ("Ip", "Port")]),
    "ServiceHorizontalLayout0": (["Server's Ip", "Server's Port"], []),
    "ServiceHorizontalLayout1": (["Secondary Server's Ip", "Secondary Server's Port"], []),
    "GlobalHorizontalLayout2": (["ICMP Ip", "ICMP interval", "ICMP testing number"], []),
    "GlobalHorizontalLayout1": (["Lcp echo interval", "Lcp echo testing number"], []),
    "EquimentLayout1": (["Dtu manage id", "dtu manage server's Ip", "Dtumanagetransferprotocol",
                         "dtu manage server's Port"], []),
    "bindingCenterGroupBox": (["A serial port binding center"], []),
    "bindingCenterGroupBox2": (["A serial 2 port binding center"], []),
    "bindingCenterGroupBox3": (["RS485 port binding center"], []),
    "ActivateGroupBox": (["SMSActivationNO."],
                         ["ActivationPhoneNO.", "I/O1 control", "I/O2 control", "I/O3 control",
                          "I/O selection", "IOactivationmethods", "RegisterInfo",
                          "RegistrationReplyInfo", "HeartbeatPacket", "HeartbeatPacketReplyInfo",
                          "ActivationInterface", "DataFormat", "On-line data", "Offline data"]),
    "DtumanageGroupBox": (["dtu is connect to dtu manage platform", "Dtu manage id",
                           "dtu manage server's Ip", "Dtumanagetransferprotocol",
                           "dtu manage server's Port"], []),
    "EquimentLayout2": (["DTU SMS configure password", "DTU SMS administrator number"], []),
    "LoraLayout": (["LORA TAddr"], []),
    "LoraPower": (["LORA Power"], []),
    "LoraPID": (["LORA pid"], []),
    "LoraType": (["LORA typ"], []),
    "HttpLayout": (["HTTP Request Mode"], []),
    "MQTTLayout": (["MQTT Client ID", "MQTT User Name", "MQTT Password", "MQTT Receive Topic",
                    "MQTT Send Topic", "MQTT KEY"], []),
}
for _i in range(2, 6):
    LAYOUTS["ServiceHorizontalLayout%d" % _i] = (["Server%d's Ip" % _i, "Server%d's Port" % _i], [])
for _n in (1, 2, 3):
    _p, _l = "DIO%d " % _n, "IOLayout%d." % _n
    LAYOUTS["IO%dGroupBox" % _n] = ([_p + "workmode"], dio(_n, _n == 3))
    for _suffix, _names in (
            ("1", [_p + "protocol"]), ("2", [_p + "interface"]), ("2.1", [_p + "SMS number"]),
            ("3", [_p + "reported methods"]), ("3.1", [_p + "reported times"]),
            ("3.2", [_p + "query command"]), ("4.1", ["1The DIO%d data format" % _n]),
            ("4.2", [_p + "output control result"]),
            ("5", [_p + "high level information", _p + "low level information"]),
            ("6", [_p + "and mapping center"]),
            ("7", (["DIO3 ADCType"] if _n == 3 else []) +
             [_p + "upper threshold", _p + "lower threshold"])):
        LAYOUTS[_l + _suffix] = (_names, [])
# Fields a box holds beside its own: its driving drop-down, and the I/O uses and the SMS password
# of the activation box, which follow their own rows.
BOX_EXTRAS = {"ActivateGroupBox": {"ActivateMethod", "I/O1 Mode", "I/O2 Mode",
                                   "Sms Daemon Password"}}
# Names the program shows, hides or sizes that no parameter follows, and the titles it sets.
OTHER_NAMES = (["ModeHorizontalLayout3", "ActivateHorizontalLayout1",
                "ActivateHorizontalLayout1.2", "ActivateHorizontalLayout6.1",
                "ServiceHorizontalLayout6", "IOLayout1.4", "IOLayout2.4", "IOLayout3.4",
                "ModeGroupBox", "serialGroupbox", "serial2Groupbox", "serial3Groupbox",
                "PPPGroupBox", "ICMPGroupBox", "DtumanageGroupBox1", "ServiceGroupBox2",
                "LoraGroupBox", "ServerTitle", "Server's Label"])
TEXT_CONTROLS = {"ServerTitle", "Server's Label"}


def read_param_table(path, problems):
    rows = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                _, name, _, _, kind, tab = line.rstrip("\n").split("\t")
                rows.append((name, kind, int(tab)))
    except (OSError, ValueError) as error:
        problems.append("%s: cannot read the parameter table: %s" % (path, error))
    return rows


def check_params(skin, table, problems):
    """Each parameter's control, of its kind, on the page of its tab."""
    page_files = [PAGE_FILES.get(page, page + ".xml") for page in skin.pages]
    for name, kind, tab in table:
        if name in NO_CONTROL:
            if name in skin.controls:
                problems.append("%s: %r needs no control, but has one" % (skin.folder, name))
            continue
        where = page_files[tab] if 0 <= tab < len(page_files) else "?"
        names = SWITCHES.get(name, [name]) if kind == "L" else [name]
        wanted = "Button" if kind == "L" else KIND_ELEMENTS.get(kind)
        for control in names:
            found = skin.controls.get(control)
            if found is None:
                problems.append("%s: %r of %r is missing" % (os.path.join(skin.folder, where),
                                                             control, name))
            elif found[0] != where or found[1].tag != wanted:
                problems.append("%s: %r is <%s> in %s, expected <%s> in %s"
                                % (skin.folder, control, found[1].tag, found[0], wanted, where))
            elif kind == "L" and not re.search("enable|disable", found[1].get("bkimage", "")):
                problems.append("%s: switch %r needs an enable/disable picture"
                                % (skin.folder, control))
    for name in SECRETS:
        found = skin.controls.get(name)
        if found is not None and found[1].get("password") != "true":
            problems.append("%s: %r must be a password edit" % (skin.folder, name))
    params = {name for name, _, _ in table}
    for name, (file_name, element) in skin.controls.items():
        if element.tag == "Combo" and name in params and selected_index(element) is not None:
            problems.append("%s: drop-down %r must start without a choice: its value is only "
                            "known once read" % (os.path.join(skin.folder, file_name), name))


def param_controls_below(skin, element, params):
    """The parameters whose controls stand inside element."""
    return {e.get("name") for e, _ in walk(element)
            if e is not element and e.get("name") in params}


def check_layouts(skin, table, problems):
    """Hiding a named layout hides exactly the fields whose write-back follows it."""
    params = {name for name, _, _ in table}
    for name in list(LAYOUTS) + OTHER_NAMES:
        found = skin.controls.get(name)
        if found is None:
            problems.append("%s: layout %r is missing" % (skin.folder, name))
        elif name in TEXT_CONTROLS:
            if found[1].tag not in ("Label", "Text"):
                problems.append("%s: %r must be a label" % (skin.folder, name))
        elif found[1].tag not in CONTAINERS:
            problems.append("%s: %r is <%s>, not a layout" % (skin.folder, name, found[1].tag))
    for name, (own, extra) in LAYOUTS.items():
        found = skin.controls.get(name)
        if found is None or found[1].tag not in CONTAINERS:
            continue
        element = found[1]
        inside = param_controls_below(skin, element, params)
        nested = set()
        for other in LAYOUTS:
            other_found = skin.controls.get(other)
            if other != name and other_found is not None and element in skin.parents[other]:
                nested |= param_controls_below(skin, other_found[1], params) | \
                    ({other} & params)
        missing = set(own) - inside
        if missing:
            problems.append("%s: layout %r lacks %s" % (skin.folder, name, sorted(missing)))
        stray = inside - nested - set(own) - set(extra) - BOX_EXTRAS.get(name, set())
        if stray:
            problems.append("%s: layout %r also hides %s, whose write-back does not follow it"
                            % (skin.folder, name, sorted(stray)))


def height_cases():
    """(box, [(layout, shown), ...] in the order the program sets them, height it then sets, what
    the case is) for every choice that sizes a box."""
    cases = []
    mode_rows = ["ModeHorizontalLayout1", "ModeHorizontalLayout1.1", "ModeHorizontalLayout1.2",
                 "ModeHorizontalLayout2", "ModeHorizontalLayout3", "ModeHorizontalLayout4",
                 "ModeHorizontalLayout5", "ModeHorizontalLayout6", "ModeHorizontalLayout7",
                 "ModeHorizontalLayout8", "ModeLayout1.1", "ModeLayout1.2", "HttpLayout",
                 "MQTTLayout"]
    for what, shown, height in (
            ("PROT or MTCP/MRTU", {"ModeHorizontalLayout1", "ModeHorizontalLayout1.1",
                                   "ModeHorizontalLayout1.2"}, 110),
            ("DCUDP or DCTCP", {"ModeHorizontalLayout1"}, 85),
            ("TRNS", set(), 60),
            ("SMSCLI", {"ModeLayout1.1", "ModeLayout1.2"}, 235),
            ("SMSSER", {"ModeLayout1.2"}, 110),
            ("HTTP", {"HttpLayout"}, 85),
            ("MQTT", {"MQTTLayout"}, 210),
            ("custom client with packets", {"ModeHorizontalLayout2", "ModeHorizontalLayout3",
                                            "ModeHorizontalLayout4", "ModeHorizontalLayout7",
                                            "ModeHorizontalLayout8"}, 185),
            ("custom client", {"ModeHorizontalLayout2", "ModeHorizontalLayout3",
                               "ModeHorizontalLayout4"}, 110),
            ("custom server", {"ModeHorizontalLayout2", "ModeHorizontalLayout3",
                               "ModeHorizontalLayout5"}, 110)):
        cases.append(("ModeGroupBox", [(r, r in shown) for r in mode_rows], height,
                      "work mode " + what))
    for box, binding in (("serialGroupbox", "bindingCenterGroupBox"),
                         ("serial2Groupbox", "bindingCenterGroupBox2"),
                         ("serial3Groupbox", "bindingCenterGroupBox3")):
        cases.append((box, [(binding, True)], 110, "bound to a centre"))
        cases.append((box, [(binding, False)], 85, "no binding"))

    act_rows = ["ActivateHorizontalLayout1", "ActivateHorizontalLayout2",
                "ActivateHorizontalLayout3", "ActivateHorizontalLayout4",
                "ActivateHorizontalLayout7", "ActivateHorizontalLayout8",
                "ActivateHorizontalLayout9", "ActivateHorizontalLayout5",
                "ActivateHorizontalLayout6", "ActivateHorizontalLayout6.1",
                "ActivateHorizontalLayout6.1.1", "ActivateHorizontalLayout6.1.2"]
    a = "ActivateHorizontalLayout"
    for what, shown, height in (
            ("AUTO", set(), 60),
            ("SMSD", {a + "1", a + "8", a + "6.1", a + "6.1.2"}, 110),
            ("CTRL", {a + "1", a + "7"}, 85),
            ("DATA", {a + "2", a + "3"}, 110),
            ("MIXD", {a + "1", a + "2", a + "3", a + "7", a + "8", a + "9", a + "6.1",
                      a + "6.1.2"}, 185),
            ("DIO by one input", {a + "4", a + "5"}, 110),
            ("DIO by control lines", {a + "4", a + "6", a + "6.1", a + "6.1.1"}, 135)):
        changes = [(r, r in shown) for r in act_rows]
        if what.startswith("DIO"):
            changes.insert(1, (a + "1.2", False))
        cases.append(("ActivateGroupBox", changes, height, "activation " + what))

    for count in range(6):
        rows = [count >= 1, count == 1] + [count >= k for k in range(2, 6)]
        changes = [("ServiceHorizontalLayout%d" % i, show) for i, show in enumerate(rows)]
        changes.append(("ServiceHorizontalLayout6", count <= 1))
        heights = [60, 110, 110, 135, 160, 185][count], [110, 110, 85, 85, 85, 85][count]
        cases.append(("ServiceGroupBox", changes, heights[0], "%d servers" % count))
        cases.append(("ServiceGroupBox2", changes, heights[1], "%d servers" % count))

    for box, layout, shown_height in (("PPPGroupBox", "GlobalHorizontalLayout1", 85),
                                      ("ICMPGroupBox", "GlobalHorizontalLayout2", 110),
                                      ("DtumanageGroupBox", "EquimentLayout1", 110),
                                      ("DtumanageGroupBox1", "EquimentLayout2", 110)):
        cases.append((box, [(layout, True)], shown_height, "shown"))
        cases.append((box, [(layout, False)], 60, "hidden"))

    suffixes = ["1", "2", "2.1", "3", "3.1", "3.2", "4", "4.1", "4.2", "5", "6", "7"]
    for n in (1, 2, 3):
        def column(shown, height, what):
            cases.append(("IO%dGroupBox" % n,
                          [("IOLayout%d.%s" % (n, s), s in shown) for s in suffixes], height,
                          what))
        column(set(), 60, "disabled")
        for if3 in (False, True):
            for rm in (0, 1, 2):
                for p1 in (False, True):
                    shown = {"1", "2", "3"} | ({"2.1"} if if3 else set()) | \
                        ({"3.1"} if rm == 1 else set()) | ({"3.2"} if rm == 0 else set()) | \
                        ({"4", "4.1", "5"} if p1 else set())
                    column(shown, 160 if p1 else 110,
                           "digital input, interface %s, reports %d, protocol %s"
                           % (if3, rm, p1))
            for p1 in (False, True):
                shown = {"1", "2", "4", "4.2"} | ({"2.1"} if if3 else set()) | \
                    ({"4.1", "5"} if p1 else set())
                column(shown, 135 if p1 else (110 if n < 3 else 85),
                       "digital output, interface %s, protocol %s" % (if3, p1))
        column({"6"}, 85, "centre mapping")
        column({"7"} | ({"2"} if n == 3 else set()), 85 if n < 3 else 135, "analog input")

    for trns in (False, True):
        for v1 in (False, True):
            for r5 in (False, True):
                height = (235 if trns else 210) + (0 if v1 else 25) - (25 if r5 else 0)
                cases.append(("LoraGroupBox", [("LoraLayout", trns), ("LoraPID", not v1),
                                               ("LoraType", False), ("LoraPower", not r5)],
                              height, "LoRa mode %s, v1 %s, R5Q20M-K %s" % (trns, v1, r5)))
    return cases


def shown_height(element, shown):
    """The height that element's visible rows take: its fixed height unless it stacks rows."""
    if element.tag not in ("VerticalLayout", "GroupBox"):
        return int(element.get("height") or 0)
    inset = int_list(element.get("inset") or "0,0,0,0", 4) or [0, 0, 0, 0]
    padding = int(element.get("childpadding") or 0)
    heights = [int(child.get("height") or 0) for child in element
               if child.tag != "ListLabelElement" and visible(child, shown)]
    return inset[1] + inset[3] + sum(heights) + padding * max(0, len(heights) - 1)


def visible(element, shown):
    name = element.get("name")
    if name in shown:
        return shown[name]
    return element.get("visible") not in ("false", "0")


def check_heights(skin, table, problems):
    """Each height the program gives a box is what the rows it leaves visible take, and every
    field it hides is one whose write-back it stops."""
    params = {name for name, _, _ in table}
    for box_name, changes, height, what in height_cases():
        box = skin.controls.get(box_name)
        if box is None or any(name not in skin.controls for name, _ in changes):
            continue   # reported as missing
        shown = dict(changes)
        natural = shown_height(box[1], shown)
        if natural != height:
            problems.append("%s: %r is set to %d for %s, its visible rows take %d"
                            % (skin.folder, box_name, height, what, natural))
        active = {}
        for name, show in changes:
            own, extra = LAYOUTS.get(name, ([], []))
            for param in own:
                active[param] = show
            if not show:
                for param in extra:
                    active[param] = False
        for param in param_controls_below(skin, box[1], params):
            if param not in active:
                continue
            chain = skin.parents[param]
            seen = all(visible(e, shown) for e in chain[chain.index(box[1]) + 1:])
            if seen != active[param]:
                problems.append("%s: %r is %s but %s for %s"
                                % (skin.folder, param, "shown" if seen else "hidden",
                                   "written back" if active[param] else "not written back",
                                   what))


# Drop-downs whose item texts the program compares with the terminal's values or writes back
# as they stand: the same bytes in both languages.
TEXT_ITEMS = ["DIO1 interface", "DIO2 interface", "DIO3 interface", "Transferprotocol",
              "Dtumanagetransferprotocol", "Serial Baudrate", "Serial 2 Baudrate",
              "RS485 Baudrate", "Serial port commu mode", "Serial 2 port commu mode",
              "RS485 port commu mode", "The PPP authentication", "LORA Mode", "LORA Rate",
              "ZigBee_RFchannel", "ThePPPauthentication"]
# Drop-downs whose items the program counts on: the exact count, or at least that many.
ITEM_COUNTS = {
    "ActivateMethod": 6, "DeviceModel": 2, "EXFUN": 2, "I/O1 Mode": 3, "I/O2 Mode": 3,
    "I/O selection": 3, "A serial port binding center": 7, "A serial 2 port binding center": 7,
    "RS485 port binding center": 7, "I/O1 control": 7, "I/O2 control": 7, "I/O3 control": 7,
    "ThePPPauthentication": 6, "DIO3 workmode": 2,
}
ITEMS_AT_LEAST = {
    "net mode": 2, "DIO1 interface": 4, "DIO2 interface": 4, "DIO3 interface": 4,
    "DIO1 reported methods": 2, "DIO2 reported methods": 2, "DIO3 reported methods": 2,
    "DIO1 protocol": 2, "DIO2 protocol": 2, "DIO3 protocol": 2, "IOactivationmethods": 2,
    "Debug Level": 2, "LCP ECHO": 2, "dtu is connect to dtu manage platform": 2,
    "DTU SMS configure fun": 2, "RegistrationAndHeart": 2, "LORA Rate": 1,
    "ActivationInterface": 1, "Debugging  port": 1, "LORA typ": 1, "ZigBee_RFchannel": 1,
}
COMMU_MODE = re.compile(r"^[5-8][NEOMS][12]$")


def check_items(skin, problems):
    def items(name):
        found = skin.controls.get(name)
        return combo_items(found[1]) if found is not None and found[1].tag == "Combo" else None

    for name, count in ITEM_COUNTS.items():
        found = items(name)
        if found is not None and len(found) != count:
            problems.append("%s: %r needs %d items, has %d" % (skin.folder, name, count,
                                                               len(found)))
    for name, count in ITEMS_AT_LEAST.items():
        found = items(name)
        if found is not None and len(found) < count:
            problems.append("%s: %r needs at least %d items, has %d"
                            % (skin.folder, name, count, len(found)))
    expected = {"ThePPPauthentication": [str(i) for i in range(6)]}
    rate = items("LORA Rate")
    if rate is not None:
        expected["LORA Rate"] = [str(i) for i in range(1, len(rate) + 1)]
    channels = items("ZigBee_RFchannel")
    if channels is not None:
        expected["ZigBee_RFchannel"] = [str(i) for i in range(11, 11 + len(channels))]
    for name, wanted in expected.items():
        found = items(name)
        if found is not None and found != wanted:
            problems.append("%s: items of %r must be %s, are %s"
                            % (skin.folder, name, wanted, found))
    for n in (1, 2, 3):
        found = items("I/O%d control" % n)
        if found is not None and (len(found) < 7 or found[6] != "None" or
                                  found.count("None") != 1):
            problems.append("%s: item 6 of %r, and no other, must be \"None\": %s"
                            % (skin.folder, "I/O%d control" % n, found))
    for name in ("Serial Baudrate", "Serial 2 Baudrate", "RS485 Baudrate"):
        found = items(name)
        if found is not None and not all(b.isdigit() for b in found):
            problems.append("%s: %r items must be baud rates: %s" % (skin.folder, name, found))
    for name in ("Serial port commu mode", "Serial 2 port commu mode", "RS485 port commu mode"):
        found = items(name)
        if found is not None and not all(COMMU_MODE.match(m) for m in found):
            problems.append("%s: %r items must be data bits, parity, stop bits such as 8N1: %s"
                            % (skin.folder, name, found))
    lora = items("LORA Mode")
    if lora is not None and "TRNS" not in lora:
        problems.append("%s: \"LORA Mode\" needs the item \"TRNS\"" % skin.folder)
    for name in TEXT_ITEMS:
        found = items(name)
        if found is not None and (len(set(found)) != len(found) or "" in found):
            problems.append("%s: items of %r must be different and not empty: %s"
                            % (skin.folder, name, found))


def check_items_alike(skins, problems):
    first, second = skins
    for name in TEXT_ITEMS + ["Protocolmodel"]:
        a, b = first.controls.get(name), second.controls.get(name)
        if a is None or b is None:
            continue
        items_a, items_b = combo_items(a[1]), combo_items(b[1])
        if name == "Protocolmodel":
            items_a, items_b = items_a[:9], items_b[:9]
        if items_a != items_b:
            problems.append("items of %r differ between the languages: %s and %s"
                            % (name, items_a, items_b))
    for name, (_, element) in first.controls.items():
        other = second.controls.get(name)
        if element.tag == "Combo" and other is not None and \
                len(combo_items(element)) != len(combo_items(other[1])):
            problems.append("%r has %d items in %s but %d in %s"
                            % (name, len(combo_items(element)), first.folder,
                               len(combo_items(other[1])), second.folder))


def check_pages_written(root, problems):
    """The page files are what scripts/make-pages.py writes from its table."""
    here = os.path.dirname(os.path.abspath(__file__))
    found = importlib.util.spec_from_file_location("make_pages",
                                                  os.path.join(here, "make-pages.py"))
    module = importlib.util.module_from_spec(found)
    try:
        found.loader.exec_module(module)
        pages = module.render(root, table_root=os.path.dirname(here))
    except (OSError, KeyError, SystemExit) as error:
        problems.append("scripts/make-pages.py cannot write the pages: %r" % (error,))
        return
    for rel, text in pages.items():
        try:
            same = open(os.path.join(root, rel), encoding="utf-8").read() == text
        except OSError:
            same = False
        if not same:
            problems.append("%s is not what scripts/make-pages.py writes; run it" % rel)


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
    ("parameter renamed", [(EN + "WorkTab.xml", 'name="ListenPort"', 'name="Listen Port"')],
     "'ListenPort' of 'ListenPort' is missing"),
    ("parameter of another kind", [(ZH + "LoraPage.xml", '<Edit name="LORA ID"',
                                    '<Label name="LORA ID"')], "expected <Edit> in LoraPage.xml"),
    ("parameter that needs none", [(EN + "LoraPage.xml", "<Control/>",
                                    '<Edit name="Device Type"/>')], "needs no control"),
    ("secret shown", [(ZH + "Wireless.xml", ' password="true"', "")],
     "'Password' must be a password edit"),
    ("hint layout missing",
     [(EN + "WorkTab.xml", 'name="ModeHorizontalLayout3"', 'name="ModeHorizontalLayout33"')],
     "layout 'ModeHorizontalLayout3' is missing"),
    ("layout hides a field it does not stop",
     [(EN + "IOPage.xml", 'name="IOLayout1.2.1"', 'name="IOLayout1.2.9"')],
     "layout 'IOLayout1.2' also hides ['DIO1 SMS number']"),
    ("box height and rows disagree",
     [(EN + "WorkTab.xml", 'name="MQTTLayout" height="148"', 'name="MQTTLayout" height="123"')],
     "'ModeGroupBox' is set to 210 for work mode MQTT, its visible rows take 185"),
    ("field hidden but written back",
     [(ZH + "Global Parameter.xml",
       '<HorizontalLayout width="326" height="23" childpadding="6">\n'
       '          <Label text="间隔(秒)" width="150" tooltip="间隔(秒) (AT+ICMPINT)"/>',
       '<HorizontalLayout width="326" height="23" childpadding="6" visible="false">\n'
       '          <Label text="间隔(秒)" width="150" tooltip="间隔(秒) (AT+ICMPINT)"/>')],
     "'ICMP interval' is hidden but written back for shown"),
    ("no None to free a line", [(ZH + "WorkTab.xml", '<ListLabelElement text="None"/>',
                                 '<ListLabelElement text="无"/>')],
     "item 6 of 'I/O1 control'"),
    ("terminal word translated", [(ZH + "Serial port.xml", '<ListLabelElement text="8N1"/>',
                                   '<ListLabelElement text="8-N-1"/>')],
     "items of 'Serial port commu mode' differ between the languages"),
    ("binding centre missing", [(EN + "Serial port.xml", '<ListLabelElement text="All centres"/>',
                                 "")], "'A serial port binding center' needs 7 items"),
    ("value chosen before reading", [(EN + "Wireless.xml", 'text="PAP"',
                                      'text="PAP" selected="true"')],
     "must start without a choice"),
    ("page edited by hand", [(EN + "Wireless.xml", 'text="Dial number"', 'text="Dial no."')],
     "Wireless.xml is not what scripts/make-pages.py writes"),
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
