#!/usr/bin/env python3
"""Writes the parameter pages of both skins (English in skin/ConifgENRes, Chinese in
skin/ConifgRes) from the one table below, so that both languages share one structure and every
control name is written once.

Each field is named exactly like its terminal parameter; the program finds it by that name.
The named rows and boxes are those the program shows, hides and sizes by the terminal's
choices. Boxes whose height the program sets are laid out in rows of 25 pixels over a base of 60
(title, first row, margins), so each height it sets shows exactly the rows it leaves visible.

Drop-down items whose text the program compares or writes back are spelled as the terminal
reports them and are the same in both languages; the others say what they mean.

Usage: make-pages.py [repository root]        write the page files
       make-pages.py --check [repository root] exit 1 when a written page differs from the table
The output is deterministic, so the committed pages are exactly what this script writes.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = {"en": "skin/ConifgENRes", "zh": "skin/ConifgRes"}
LANGS = ("en", "zh")

ROW = 23          # height of one row of fields
GAP = 2           # gap between rows: a row adds 25 pixels to its box
BOX_INSET = (12, 26, 12, 11)   # left, top (the title), right, bottom: one row gives 60
LABEL_W = 150
FIELD_W = 170
CELL_GAP = 6
ROW_GAP = 12
HINT_COLOUR = "#FF5A6778"


def read_ini(path):
    """Section -> key -> text of a Language.ini (enough for the texts the items must equal)."""
    sections, current = {}, None
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].strip(), {})
            elif "=" in line and current is not None:
                key, _, value = line.partition("=")
                current.setdefault(key.strip(), value.strip())
    return sections


def read_commands(root):
    commands = {}
    path = os.path.join(root, "tests", "catalogue", "data", "param_table.tsv")
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            commands[cols[1]] = cols[2] if cols[2] != "–" else ""
    return commands


# --- Building blocks ------------------------------------------------------------------------------


def t(en, zh=None):
    """A text in both languages; one argument: the same bytes in both."""
    return {"en": en, "zh": en if zh is None else zh}


def attrs(**pairs):
    out = []
    for key, value in pairs.items():
        if value is None:
            continue
        out.append("%s=%s" % (key.rstrip("_"), quoteattr(str(value))))
    return (" " + " ".join(out)) if out else ""


class Node:
    name = None
    hidden = False
    height = 0        # fixed height

    def lines(self, lang, ctx, depth):
        raise NotImplementedError

    def vis(self):
        return "false" if self.hidden else None


class Field(Node):
    """A label and the control of one parameter, side by side, in a cell of fixed width."""

    def __init__(self, param, label, kind="edit", items=None, tip=None, lw=LABEL_W, fw=FIELD_W,
                 name=None, hidden=False, readonly=False, control=None):
        self.param, self.label, self.kind, self.items = param, label, kind, items
        self.tip, self.lw, self.fw = tip, lw, fw
        self.name, self.hidden, self.readonly = name, hidden, readonly
        self.control = control if control is not None else param
        self.height = ROW
        self.width = lw + CELL_GAP + fw

    def lines(self, lang, ctx, depth):
        pad = "  " * depth
        tip = self.tip[lang] if self.tip else self.label[lang]
        command = ctx["commands"].get(self.param, "") if self.param else ""
        if command:
            tip = "%s (%s)" % (tip, command)
        out = [pad + "<HorizontalLayout%s>" % attrs(name=self.name, width=self.width,
                                                      height=ROW, childpadding=CELL_GAP,
                                                      visible=self.vis())]
        out.append(pad + "  <Label%s/>" % attrs(text=self.label[lang], width=self.lw,
                                                   tooltip=tip))
        if self.kind == "combo":
            out.append(pad + "  <Combo%s>" % attrs(name=self.control, width=self.fw, tooltip=tip))
            for item in resolve_items(self.items, lang, ctx):
                out.append(pad + "    <ListLabelElement%s/>" % attrs(text=item))
            out.append(pad + "  </Combo>")
        else:
            out.append(pad + "  <Edit%s/>" % attrs(
                name=self.control, width=self.fw, tooltip=tip,
                password="true" if self.kind == "password" else None,
                readonly="true" if self.readonly else None))
        out.append(pad + "</HorizontalLayout>")
        return out


class Switch(Node):
    """An on/off picture of one data route; the program swaps "enable" and "disable" in its
    picture to switch it."""

    def __init__(self, name, label, lw=LABEL_W + 20):
        self.name, self.label, self.lw = name, label, lw
        self.height = ROW
        self.width = FIELD_W + LABEL_W + CELL_GAP

    def lines(self, lang, ctx, depth):
        pad = "  " * depth
        return [pad + "<HorizontalLayout%s>" % attrs(width=self.width, height=ROW,
                                                     childpadding=CELL_GAP),
                pad + "  <Label%s/>" % attrs(text=self.label[lang], width=self.lw),
                pad + "  <Button%s/>" % attrs(name=self.name, width=44, height=22,
                                              bkimage="switch_disable.png",
                                              tooltip=t("Click to switch on or off",
                                                        "点击开启或关闭")[lang]),
                pad + "</HorizontalLayout>"]


class Hint(Node):
    """A grey explanatory text; takes the room left in its row."""

    def __init__(self, text, name=None, hidden=False, width=None, tip=None):
        self.text, self.name, self.hidden, self.width, self.tip = text, name, hidden, width, tip
        self.height = ROW

    def lines(self, lang, ctx, depth):
        label = "<Label%s/>" % attrs(text=self.text[lang], textcolor=HINT_COLOUR,
                                     tooltip=self.tip[lang] if self.tip else self.text[lang])
        if self.name is None:
            return ["  " * depth + label]
        # A named hint is a layout the program shows and hides.
        pad = "  " * depth
        return [pad + "<HorizontalLayout%s>" % attrs(name=self.name, width=self.width,
                                                      visible=self.vis()),
                pad + "  " + label,
                pad + "</HorizontalLayout>"]


class Title(Node):
    """A bold caption line of a box (its text may be set by the program)."""

    def __init__(self, name, text):
        self.name, self.text = name, text
        self.height = ROW

    def lines(self, lang, ctx, depth):
        return ["  " * depth + "<Label%s/>" % attrs(name=self.name, text=self.text[lang],
                                                    height=ROW, textcolor="#FF1F3A5F")]


class Label(Node):
    """A plain caption of fixed width at the start of a row."""

    def __init__(self, text, name=None, width=120):
        self.text, self.name, self.width = text, name, width
        self.height = ROW

    def lines(self, lang, ctx, depth):
        return ["  " * depth + "<Label%s/>" % attrs(name=self.name, text=self.text[lang],
                                                    width=self.width)]


class Row(Node):
    """Cells left to right in one line of fixed height."""

    def __init__(self, *children, name=None, hidden=False, width=None):
        self.children, self.name, self.hidden, self.width = children, name, hidden, width
        self.height = ROW

    def lines(self, lang, ctx, depth):
        out = ["  " * depth + "<HorizontalLayout%s>" % attrs(
            name=self.name, width=self.width, height=ROW, childpadding=ROW_GAP,
            visible=self.vis())]
        for child in self.children:
            out += child.lines(lang, ctx, depth + 1)
        out.append("  " * depth + "</HorizontalLayout>")
        return out


class Rows(Node):
    """Several rows that show and hide together."""

    def __init__(self, *rows, name=None, hidden=False):
        self.children, self.name, self.hidden = rows, name, hidden
        self.height = natural_height(rows, 0, 0)

    def lines(self, lang, ctx, depth):
        out = ["  " * depth + "<VerticalLayout%s>" % attrs(
            name=self.name, height=self.height, childpadding=GAP, visible=self.vis())]
        for child in self.children:
            out += child.lines(lang, ctx, depth + 1)
        out.append("  " * depth + "</VerticalLayout>")
        return out


def natural_height(children, top, bottom):
    shown = [c.height for c in children if not c.hidden]
    return top + bottom + sum(shown) + GAP * max(0, len(shown) - 1)


class Box(Node):
    """A titled frame of rows. height: the height the program starts it with; it must be what
    the rows visible at start take."""

    def __init__(self, title, *children, name=None, height=None, hidden=False):
        self.title, self.children, self.name, self.hidden = title, children, name, hidden
        natural = natural_height(children, BOX_INSET[1], BOX_INSET[3])
        if height is not None and height != natural:
            raise SystemExit("box %r: start height %d, its visible rows take %d"
                             % (name or title["en"], height, natural))
        self.height = natural

    def lines(self, lang, ctx, depth):
        out = ["  " * depth + "<GroupBox%s>" % attrs(
            name=self.name, text=self.title[lang] if self.title else None, height=self.height,
            inset="%d,%d,%d,%d" % BOX_INSET, childpadding=GAP, bkcolor="#FFFFFFFF",
            visible=self.vis())]
        for child in self.children:
            out += child.lines(lang, ctx, depth + 1)
        out.append("  " * depth + "</GroupBox>")
        return out


class Page:
    def __init__(self, file_name, comment, *children):
        self.file_name, self.comment, self.children = file_name, comment, children

    def text(self, lang, ctx):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- %s Written by scripts/make-pages.py from its table; edit the table, not"
               " this file. -->" % self.comment,
               '<VerticalLayout inset="10,10,10,10" childpadding="8" bkcolor="#FFFFFFFF"'
               ' vscrollbar="true">']
        for child in self.children:
            out += child.lines(lang, ctx, 1)
        out.append("  <Control/>")
        out.append("</VerticalLayout>")
        return "\n".join(out) + "\n"


def resolve_items(items, lang, ctx):
    out = []
    for item in items:
        if callable(item):
            out.append(item(lang, ctx))
        elif isinstance(item, dict):
            out.append(item[lang])
        else:
            out.append(item)
    return out


def lang_text(section, key):
    """An item whose text is that of a Language.ini key of the page's language."""
    return lambda lang, ctx: ctx["ini"][lang][section][key]


# --- Item lists ---------------------------------------------------------------------------------

NO_YES = [t("No", "否"), t("Yes", "是")]
OFF_ON = [t("Off", "关闭"), t("On", "开启")]
PROTOCOLS = ["PROT", "DCUDP", "DCTCP", "TRNS", "SMSCLI", "SMSSER", "HTTP", "MTCP/MRTU", "MQTT",
             lang_text("Protocolmodel", "Text")]
DIO_MODES = [lang_text("DIO workmode", "Text%d" % i) for i in range(1, 6)]
BAUDS = ["1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400"]
FRAMES = ["8N1", "8N2", "8E1", "8E2", "8O1", "8O2", "7E1", "7E2", "7O1", "7O2"]
PORTS = [t("Serial port 1", "串口1"), t("Serial port 2", "串口2"), t("RS485", "RS485")]
# Binding centres: the values 0, 1, 2, 4, 8, 16 and 255 in this order.
BINDING = [t("Not bound", "不绑定"), t("Centre 1", "中心1"), t("Centre 2", "中心2"),
           t("Centre 3", "中心3"), t("Centre 4", "中心4"), t("Centre 5", "中心5"),
           t("All centres", "全部中心")]
# Mapping centre of a DIO line, values 0 to 6; 6 maps it to no centre.
MAPPING = [t("All centres", "全部中心"), t("Centre 1", "中心1"), t("Centre 2", "中心2"),
           t("Centre 3", "中心3"), t("Centre 4", "中心4"), t("Centre 5", "中心5")]
DATA_FORMATS = [t("Text (ASCII)", "文本 (ASCII)"), t("Hex", "十六进制")]
# What a DIO line does in mixed activation: items 1 and 2 claim it (work modes 4 and 5).
IO_MODES = [t("Not used", "不使用"), t("Activation input", "激活输入"),
            t("Activation control", "激活控制")]
# The centre that an activation control line answers to; "None" frees the line for its own
# DIO settings (the program looks for that text).
IO_CONTROL = MAPPING + ["None"]
IO_CONTROL_TIP = t("Centre whose commands switch the line; None leaves the line to its own "
                   "DIO settings", "由哪个中心控制该线路；None 表示该线路使用自己的DIO设置")


# --- The pages ----------------------------------------------------------------------------------


def work_tab():
    protocol = Field("Protocolmodel", t("Work mode", "工作模式"), "combo", PROTOCOLS,
                     tip=t("Protocol and work mode of the terminal", "终端的协议与工作模式"))
    mode_box = Box(
        t("Work mode", "工作模式"),
        Row(protocol,
            Hint(t("Custom: choose the device role and packets below.",
                   "自定义：在下方选择设备角色和注册、心跳包。"),
                 name="ModeHorizontalLayout3", hidden=True)),
        Row(Field("Modem'sID number", t("Terminal ID", "终端ID号"), name="ModeHorizontalLayout1.1"),
            Field("PhoneNO.", t("SIM phone number", "SIM卡号码")),
            name="ModeHorizontalLayout1", hidden=True),
        Row(Field("Deliver Recved Tcp Data Directly", t("Pass TCP data straight", "TCP数据直接转发"),
                  "combo", NO_YES,
                  tip=t("Deliver received TCP data directly to the serial port",
                        "收到的TCP数据直接转发到串口")),
            name="ModeHorizontalLayout1.2", hidden=True),
        Row(Field("DeviceModel", t("Device role", "设备角色"), "combo",
                  [t("Client (CLI)", "客户端 (CLI)"), t("Server (SVR)", "服务器 (SVR)")]),
            Field("Transferprotocol", t("Transfer protocol", "传输协议"), "combo", ["TCP", "UDP"]),
            name="ModeHorizontalLayout2", hidden=True),
        Row(Field("RegistrationAndHeart", t("Register and heartbeat", "注册包与心跳包"), "combo",
                  OFF_ON),
            name="ModeHorizontalLayout4", hidden=True),
        Row(Field("ListenPort", t("Listen on port", "监听端口")),
            Hint(t("Clients connect to this port.", "客户端连接到此端口。"),
                 name="ModeHorizontalLayout6", hidden=True),
            name="ModeHorizontalLayout5", hidden=True),
        Row(Field("RegisterbHex", t("Packet format", "注册和心跳包格式"), "combo",
                  [t("Text", "文本"), t("Hex", "十六进制")],
                  tip=t("Register and keep-online packets are text or hex",
                        "注册包和心跳包为文本或十六进制")),
            name="ModeHorizontalLayout7", hidden=True),
        Rows(Row(Field("RegisterInfo", t("Register packet", "注册包")),
                 Field("RegistrationReplyInfo", t("Register reply", "注册应答包"))),
             Row(Field("HeartbeatPacket", t("Heartbeat packet", "心跳包")),
                 Field("HeartbeatPacketReplyInfo", t("Heartbeat reply", "心跳应答包"))),
             name="ModeHorizontalLayout8", hidden=True),
        Rows(*[Row(Field("sms Phone%d No" % i, t("SMS phone %d" % i, "短信号码%d" % i)))
               for i in range(1, 6)],
             name="ModeLayout1.1", hidden=True),
        Rows(Row(Field("Show Phone NO", t("Show phone number", "显示来电号码"), "combo", NO_YES),
                 Field("Encode Hex SMS", t("Encode SMS as hex", "短信按十六进制编码"), "combo",
                       NO_YES)),
             Row(Field("Send Hex SMS", t("Send SMS as hex", "按十六进制发短信"), "combo", NO_YES)),
             name="ModeLayout1.2", hidden=True),
        Row(Field("HTTP Request Mode", t("HTTP request", "HTTP请求方式"), "combo",
                  ["GET", "POST"]),
            name="HttpLayout", hidden=True),
        Rows(Row(Field("MQTT Client ID", t("MQTT client ID", "MQTT客户端ID"), fw=360)),
             Row(Field("MQTT User Name", t("MQTT user name", "MQTT用户名"), fw=360)),
             Row(Field("MQTT Password", t("MQTT password", "MQTT密码"), "password", fw=360)),
             Row(Field("MQTT Receive Topic", t("Receive topic", "订阅主题"), fw=360)),
             Row(Field("MQTT Send Topic", t("Send topic", "发布主题"), fw=360)),
             Row(Field("MQTT KEY", t("Product key", "产品密钥"), fw=360)),
             name="MQTTLayout", hidden=True),
        name="ModeGroupBox", height=60)

    activate_box = Box(
        t("Activation", "激活方式"),
        Row(Field("ActivateMethod", t("Activation method", "上线方式"), "combo",
                  [t("Always (AUTO)", "自动上线 (AUTO)"),
                   t("On SMS (SMSD)", "短信唤醒 (SMSD)"),
                   t("On a call (CTRL)", "电话唤醒 (CTRL)"),
                   t("On serial data (DATA)", "串口数据唤醒 (DATA)"),
                   t("Mixed (MIXD)", "混合唤醒 (MIXD)"),
                   t("On an input (DIO)", "开关量唤醒 (DIO)")],
                  tip=t("When the terminal goes online", "终端何时上线"))),
        Row(Field("ActivationPhoneNO.", t("Control phone no.", "控制号码"), fw=120,
                  name="ActivateHorizontalLayout7", hidden=True),
            Field("SMSActivationNO.", t("SMS activation no.", "短信激活号码"), fw=120,
                  name="ActivateHorizontalLayout8", hidden=True),
            Hint(t("Wake-up numbers", "唤醒号码"), name="ActivateHorizontalLayout1.2",
                 tip=t("Calls or messages from these numbers bring the terminal online",
                       "来自这些号码的电话或短信使终端上线")),
            name="ActivateHorizontalLayout1", hidden=True),
        Row(Field("On-line data", t("Online password", "上线密码"), "password",
                  tip=t("Serial data that brings the terminal online", "使终端上线的串口数据")),
            Field("Offline data", t("Offline password", "下线密码"), "password",
                  tip=t("Serial data that takes the terminal offline", "使终端下线的串口数据")),
            name="ActivateHorizontalLayout2", hidden=True),
        Row(Field("ActivationInterface", t("Activation port", "激活串口"), "combo", PORTS),
            Field("DataFormat", t("Activation data", "激活数据格式"), "combo", DATA_FORMATS),
            name="ActivateHorizontalLayout3", hidden=True),
        Row(Field("IOactivationmethods", t("Input activation", "开关量激活方式"), "combo",
                  [t("By one input line", "由一路输入激活"),
                   t("By control lines", "由控制线激活")]),
            name="ActivateHorizontalLayout4", hidden=True),
        Row(Field("I/O selection", t("Activation input", "激活输入"), "combo",
                  ["DIO1", "DIO2", "DIO3"]),
            name="ActivateHorizontalLayout5", hidden=True),
        Row(Field("I/O1 Mode", t("DIO1 use", "DIO1用途"), "combo", IO_MODES),
            Field("I/O2 Mode", t("DIO2 use", "DIO2用途"), "combo", IO_MODES),
            name="ActivateHorizontalLayout9", hidden=True),
        Row(Field("I/O1 control", t("DIO1 control", "DIO1控制"), "combo", IO_CONTROL,
                  tip=IO_CONTROL_TIP),
            Field("I/O2 control", t("DIO2 control", "DIO2控制"), "combo", IO_CONTROL,
                  tip=IO_CONTROL_TIP),
            name="ActivateHorizontalLayout6", hidden=True),
        Row(Field("I/O3 control", t("DIO3 control", "DIO3控制"), "combo", IO_CONTROL,
                  tip=IO_CONTROL_TIP, name="ActivateHorizontalLayout6.1.1"),
            Field("Sms Daemon Password", t("SMS password", "短信密码"), "password",
                  tip=t("Password of the wake-up SMS", "唤醒短信的密码"),
                  name="ActivateHorizontalLayout6.1.2"),
            name="ActivateHorizontalLayout6.1", hidden=True),
        name="ActivateGroupBox", height=60)

    debug_box = Box(
        t("Debugging", "调试"),
        Row(Field("Debug Level", t("Debug output", "调试信息"), "combo",
                  [t("Off", "关闭"), t("Errors", "错误"), t("Errors and events", "错误和事件"),
                   t("Everything", "全部")]),
            Field("Debugging  port", t("Debug port", "调试输出口"), "combo", PORTS,
                  name="DebugHorizontalLayout1",
                  tip=t("Port the debugging information goes out on", "调试信息的输出端口"))),
        Row(Field("Clear Serial Buffer", t("Clear serial buffer", "清空串口缓存"), "combo",
                  NO_YES, tip=t("Clear the serial buffer when the link comes up",
                                "链路建立时清空串口缓存"))))
    return Page("WorkTab.xml", "Work mode page.", mode_box, activate_box, debug_box)


def server_tab():
    count_box = Box(
        t("Connection", "连接"),
        Row(Field("ThePPPauthentication", t("Number of servers", "服务器数量"), "combo",
                  ["0", "1", "2", "3", "4", "5"],
                  tip=t("1: main and backup server; 2 to 5: that many data centres at once",
                        "1：主备服务器；2至5：同时连接的数据中心数")),
            Field("Should Return To Main Server", t("Back to main server", "回到主服务器"),
                  "combo", NO_YES,
                  tip=t("Return to the main server once it answers again",
                        "主服务器恢复后切回主服务器"))),
        Row(Field("Wait Time Between Dial Failures", t("Wait after failure (s)", "失败后等待(秒)")),
            Field("Link Fail Retry Times", t("Connection retries", "连接重试次数"))),
        Row(Hint(t("0 servers: K3m24 only. 1 server: the backup takes over when the main one "
                   "fails.", "数量0仅适用于K3m24；数量1时主服务器失败后由备份服务器接替。")),
            name="ServiceHorizontalLayout6"),
        name="ServiceGroupBox2", height=110)

    def server(row_name, ip, port, label, label_name=None, hidden=True):
        return Row(Label(label, label_name),
                   Field(ip, t("Address", "地址"), lw=60, fw=220),
                   Field(port, t("Port", "端口"), lw=50, fw=90),
                   name=row_name, hidden=hidden)

    servers_box = Box(
        t("Servers", "服务器"),
        Title("ServerTitle", t("Main and backup server", "主备服务器")),
        server("ServiceHorizontalLayout0", "Server's Ip", "Server's Port",
               t("Main server", "主服务器"), "Server's Label"),
        server("ServiceHorizontalLayout1", "Secondary Server's Ip", "Secondary Server's Port",
               t("Backup server", "备份服务器")),
        *[server("ServiceHorizontalLayout%d" % i, "Server%d's Ip" % i, "Server%d's Port" % i,
                 t("Centre %d" % i, "中心%d" % i)) for i in range(2, 6)],
        name="ServiceGroupBox", height=60)
    return Page("Service Centre.xml", "Servers page.", count_box, servers_box)


def serial_tab():
    def port_box(box, title, baud, mode, binding, binding_box):
        return Box(title,
                   Row(Field(baud, t("Baud rate", "波特率"), "combo", BAUDS)),
                   Row(Field(mode, t("Data bits, parity, stop", "数据位 校验 停止位"), "combo",
                             FRAMES,
                             tip=t("Data bits, parity (N none, E even, O odd) and stop bits",
                                   "数据位、校验位（N无 E偶 O奇）和停止位"))),
                   Row(Field(binding, t("Data centre", "绑定中心"), "combo", BINDING,
                             tip=t("Data centre the port's data goes to", "该串口数据发往的中心")),
                       name=binding_box),
                   name=box, height=110)
    return Page("Serial port.xml", "Serial ports page.",
                port_box("serialGroupbox", t("Serial port 1", "串口1"), "Serial Baudrate",
                         "Serial port commu mode", "A serial port binding center",
                         "bindingCenterGroupBox"),
                port_box("serial2Groupbox", t("Serial port 2", "串口2"), "Serial 2 Baudrate",
                         "Serial 2 port commu mode", "A serial 2 port binding center",
                         "bindingCenterGroupBox2"),
                port_box("serial3Groupbox", t("RS485 port", "RS485口"), "RS485 Baudrate",
                         "RS485 port commu mode", "RS485 port binding center",
                         "bindingCenterGroupBox3"))


def io_line(n):
    """The box of DIO line n. Line 3 keeps its output reply in the interface row and its message
    format in a row of its own, since the heights of its box differ from those of lines 1 and
    2; its interface row is narrower to hold three fields."""
    p, lay = "DIO%d " % n, "IOLayout%d." % n
    size = dict(lw=75, fw=130) if n == 3 else {}
    interface = Field(p + "interface", t("Interface", "接口"), "combo", ["DI", "DO", "AI", "SMS"],
                      tip=t("DI digital input, DO digital output, AI analog input, SMS messages",
                            "DI开关量输入，DO开关量输出，AI模拟量输入，SMS短信"), **size)
    sms = Field(p + "SMS number", t("SMS number", "短信号码"), name=lay + "2.1", hidden=True,
                **size)
    output = Field(p + "output control result", t("Output reply", "输出应答"),
                   tip=t("Reply after an output control command", "输出控制后的应答信息"),
                   name=lay + "4.2", hidden=True, **size)
    data_format = Field("1The DIO%d data format" % n, t("Message format", "信息格式"), "combo",
                        DATA_FORMATS, name=None if n == 3 else lay + "4.1", hidden=n < 3)
    modes = DIO_MODES if n < 3 else [DIO_MODES[0], DIO_MODES[4]]
    rows = [
        Row(Field(p + "workmode", t("Work mode", "工作模式"), "combo", modes),
            Field(p + "protocol", t("Protocol", "协议"), "combo",
                  [t("Modbus RTU", "Modbus RTU"), t("Custom messages", "自定义信息")],
                  name=lay + "1", hidden=True)),
        Row(interface, sms, *([Row(output, name=lay + "4", width=output.width)] if n == 3 else []),
            name=lay + "2", hidden=True),
        Row(Field(p + "reported methods", t("Reports", "上报方式"), "combo",
                  [t("When queried", "查询时上报"), t("On change", "变化时上报")]),
            Field(p + "reported times", t("Report times", "上报次数"), name=lay + "3.1",
                  hidden=True),
            Field(p + "query command", t("Query command", "查询指令"), name=lay + "3.2",
                  hidden=True),
            name=lay + "3", hidden=True),
        Row(data_format, name=lay + "4.1", hidden=True) if n == 3 else
        Row(data_format, output, name=lay + "4", hidden=True),
        Row(Field(p + "high level information", t("High level message", "高电平信息")),
            Field(p + "low level information", t("Low level message", "低电平信息")),
            name=lay + "5", hidden=True),
        Row(Field(p + "and mapping center", t("Mapped to", "映射中心"), "combo",
                  MAPPING + [t("None", "无")]),
            name=lay + "6", hidden=True),
    ]
    thresholds = Row(Field(p + "upper threshold", t("Upper threshold", "上限阈值")),
                     Field(p + "lower threshold", t("Lower threshold", "下限阈值")))
    if n == 3:
        rows.append(Rows(Row(Field("DIO3 ADCType", t("Analog input", "模拟量类型"), "combo",
                                   [t("Voltage 0-5 V", "电压 0-5 V"),
                                    t("Current 4-20 mA", "电流 4-20 mA")])),
                         thresholds, name=lay + "7", hidden=True))
    else:
        thresholds.name, thresholds.hidden = lay + "7", True
        rows.append(thresholds)
    return Box(t("DIO%d" % n, "DIO%d" % n), *rows, name="IO%dGroupBox" % n, height=60)


def io_tab():
    modbus = Box(t("Modbus", "Modbus"),
                 Row(Field("Mobus address", t("Modbus address", "Modbus地址"))))
    return Page("IOPage.xml", "Digital I/O page.", modbus, io_line(1), io_line(2), io_line(3))


def wireless_tab():
    dial = Box(
        t("Dial-up", "拨号"),
        Row(Field("Access Point Name", t("Access point (APN)", "接入点 (APN)")),
            Field("Center call number", t("Dial number", "拨号号码"))),
        Row(Field("User Id", t("User name", "用户名")),
            Field("Password", t("Password", "密码"), "password")),
        Row(Field("The PPP authentication", t("Authentication", "认证方式"), "combo",
                  ["PAP", "CHAP", "NONE"])),
        Row(Field("net mode", t("Network mode", "网络制式"), "combo",
                  [t("Automatic", "自动"), t("2G only", "仅2G"), t("3G only", "仅3G"),
                   t("4G only", "仅4G")]),
            Field(None, t("Current network", "当前网络"), control="FINDNETMODE", readonly=True,
                  tip=t("Click here in setting mode to ask the terminal",
                        "在设置模式下点击此处向终端查询"))))
    redial = Box(
        t("Redial and DNS", "重拨与DNS"),
        Row(Field("PPP Wait Time Between Dial Failures", t("Wait after failure (s)",
                                                           "失败后等待(秒)")),
            Field("PPP Link Fail Retry Times", t("Dial retries", "拨号重试次数"))),
        Row(Field("Dns Server's Ip", t("DNS server", "DNS服务器")),
            Field("Second Dns Server's Ip", t("Second DNS server", "备用DNS服务器"))))
    return Page("Wireless.xml", "Wireless page.", dial, redial)


def global_tab():
    ppp = Box(t("Link check (LCP echo)", "链路检测 (LCP)"),
              Row(Field("LCP ECHO", t("LCP echo", "LCP检测"), "combo", OFF_ON)),
              Row(Field("Lcp echo interval", t("Interval (s)", "间隔(秒)")),
                  Field("Lcp echo testing number", t("Failures allowed", "允许失败次数")),
                  name="GlobalHorizontalLayout1"),
              name="PPPGroupBox", height=85)
    icmp = Box(t("Link check (ICMP)", "链路检测 (ICMP)"),
               Row(Field("EXFUN", t("ICMP check", "ICMP检测"), "combo",
                         [t("Off", "关闭"), t("On", "开启")])),
               Rows(Row(Field("ICMP Ip", t("Address to ping", "检测地址"))),
                    Row(Field("ICMP interval", t("Interval (s)", "间隔(秒)")),
                        Field("ICMP testing number", t("Failures allowed", "允许失败次数"))),
                    name="GlobalHorizontalLayout2"),
               name="ICMPGroupBox", height=110)
    other = Box(
        t("Data and recovery", "数据与恢复"),
        Row(Field("Sms Center", t("SMS centre", "短信中心")),
            Field("Send group package waiting for", t("Packet gap (ms)", "组包间隔(毫秒)"),
                  tip=t("Serial bytes arriving within this time go out in one packet",
                        "在此时间内收到的串口字节合为一包发送"))),
        Row(Field("Max Tcp Frame Len", t("Max TCP frame", "TCP最大帧长")),
            Field("Heartbeat poll time seconds", t("Heartbeat every (s)", "心跳间隔(秒)"))),
        Row(Field("Resend wating", t("Resend after (s)", "重发等待(秒)")),
            Field("Maximum retransmission times", t("Max resends", "最大重发次数"))),
        Row(Field("After a failed action", t("After a failure", "失败后动作"), "combo",
                  [t("Redial", "重新拨号"), t("Restart terminal", "重启终端")]),
            Field("Waiting for the failure", t("Failure wait (s)", "失败等待(秒)"))))
    return Page("Global Parameter.xml", "Global parameters page.", ppp, icmp, other)


def equipment_tab():
    manage = Box(t("Management platform", "管理平台"),
                 Row(Field("dtu is connect to dtu manage platform", t("Connect to platform",
                                                                      "连接管理平台"),
                           "combo", NO_YES)),
                 Rows(Row(Field("Dtu manage id", t("Terminal ID", "终端ID")),
                          Field("Dtumanagetransferprotocol", t("Protocol", "传输协议"), "combo",
                                ["TCP", "UDP"])),
                      Row(Field("dtu manage server's Ip", t("Platform address", "平台地址")),
                          Field("dtu manage server's Port", t("Platform port", "平台端口"))),
                      name="EquimentLayout1"),
                 name="DtumanageGroupBox", height=110)
    sms = Box(t("Configuration by SMS", "短信配置"),
              Row(Field("DTU SMS configure fun", t("SMS configuration", "短信配置功能"), "combo",
                        OFF_ON)),
              Rows(Row(Field("DTU SMS configure password", t("SMS password", "短信密码"),
                             "password")),
                   Row(Field("DTU SMS administrator number", t("Administrator no.",
                                                               "管理员号码"))),
                   name="EquimentLayout2", hidden=True),
              name="DtumanageGroupBox1", height=60)
    return Page("Equipment Management.xml", "Management page.", manage, sms)


def lora_tab():
    box = Box(
        t("LoRa module", "LoRa模块"),
        Row(Field("LORA Mode", t("Mode", "模式"), "combo", ["TRNS", "FIXED"],
                  tip=t("TRNS transparent, FIXED addressed", "TRNS透明传输，FIXED定点传输")),
            Field("LORA Rate", t("Air rate", "空中速率"), "combo",
                  [str(i) for i in range(1, 9)],
                  tip=t("Air rate level, 1 slowest", "空中速率等级，1最慢"))),
        Row(Field("LORA ID", t("Module ID", "模块ID")),
            Field("LORA freq", t("Frequency (MHz)", "频率(MHz)"))),
        Row(Field("LORA ppt", t("Packet time", "发包时间"))),
        Row(Field("LORA TAddr", t("Target address", "目标地址")), name="LoraLayout", hidden=True),
        Row(Field("LORA Power", t("Transmit power", "发射功率")), name="LoraPower"),
        Row(Field("LORA pid", t("Network ID", "网络ID")), name="LoraPID"),
        Row(Field("LORA typ", t("Module type", "模块类型"), "combo",
                  [t("Type 1", "类型1"), t("Type 2", "类型2"), t("Type 3", "类型3")]),
            name="LoraType", hidden=True),
        Row(Hint(t("Data routes of the LoRa module", "LoRa模块的数据通道"))),
        Row(Switch("Lora2COM", t("LoRa to serial port", "LoRa到串口")),
            Switch("COM2Lora", t("Serial port to LoRa", "串口到LoRa"))),
        Row(Switch("Lora2GPRS", t("LoRa to network", "LoRa到网络")),
            Switch("GPRS2Lora", t("Network to LoRa", "网络到LoRa"))),
        name="LoraGroupBox", height=235)
    return Page("LoraPage.xml", "LoRa page.", box)


def zigbee_tab():
    box = Box(
        t("ZigBee module", "ZigBee模块"),
        Row(Field("ZigBee_WorkMode", t("Work mode", "工作模式"), "combo",
                  [t("Transparent", "透明传输"), t("Addressed", "定点传输")]),
            Field("ZigBee_Type", t("Node type", "节点类型"), "combo",
                  [t("Coordinator", "协调器"), t("Router", "路由器"), t("End device", "终端节点")])),
        Row(Field("ZigBee_RFchannel", t("Radio channel", "无线信道"), "combo",
                  [str(i) for i in range(11, 27)]),
            Field("ZigBee_NetworkID", t("Network ID", "网络ID"))),
        Row(Field("ZigBee_TransAddr", t("Target address", "目标地址"))))
    routes = Box(
        t("Data routes", "数据通道"),
        Row(Switch("Zigbee2COM", t("ZigBee to serial port", "ZigBee到串口")),
            Switch("COM2Zigbee", t("Serial port to ZigBee", "串口到ZigBee"))),
        Row(Switch("Zigbee2GPRS", t("ZigBee to network", "ZigBee到网络")),
            Switch("GPRS2Zigbee", t("Network to ZigBee", "网络到ZigBee"))))
    return Page("ZigbeePage.xml", "ZigBee page.", box, routes)


def gps_tab():
    sentences = [("GPS GPRMC", "GPRMC"), ("GPS GPVTG", "GPVTG"), ("GPS GPGGA", "GPGGA"),
                 ("GPS GPGSA", "GPGSA"), ("GPS GPGSV", "GPGSV"), ("GPS GPGLL", "GPGLL")]
    cells = [Field(name, t("Send " + word, "发送" + word), "combo", OFF_ON)
             for name, word in sentences]
    box = Box(
        t("GPS", "GPS"),
        Row(Field("GPS Server's Ip", t("GPS server", "GPS服务器")),
            Field("GPS Server's Port", t("GPS server port", "GPS服务器端口"))),
        Row(Field("GPS work mode", t("Position goes to", "定位数据发往"), "combo",
                  [t("GPS server", "GPS服务器"), t("Data centre", "数据中心")]),
            Field("GPS Protocol", t("Protocol", "协议"), "combo",
                  [t("NMEA sentences", "NMEA语句"), t("Custom packet", "自定义数据包")])),
        Row(Field("GPS euipment ID", t("Device ID", "设备ID")),
            Field("GPS transmit interval", t("Send every (s)", "发送间隔(秒)"))),
        Row(*cells[0:2]), Row(*cells[2:4]), Row(*cells[4:6]))
    routes = Box(
        t("Data routes", "数据通道"),
        Row(Switch("GPS2COM", t("GPS to serial port", "GPS到串口")),
            Switch("COM2GPS", t("Serial port to GPS", "串口到GPS"))),
        Row(Switch("GPS2GPRS", t("GPS to network", "GPS到网络")),
            Switch("GPRS2GPS", t("Network to GPS", "网络到GPS"))),
        Row(Switch("GPRS2COM", t("Network to serial port", "网络到串口")),
            Switch("COM2GPRS", t("Serial port to network", "串口到网络"))))
    return Page("GPSPage.xml", "GPS page.", box, routes)


def pages():
    return [work_tab(), server_tab(), serial_tab(), io_tab(), wireless_tab(), global_tab(),
            equipment_tab(), lora_tab(), zigbee_tab(), gps_tab()]


def render(root, table_root=None):
    """The page files, relative path -> text, with the texts of root's Language.ini files and
    the commands of table_root's parameter table (default root)."""
    ctx = {"commands": read_commands(table_root or root),
           "ini": {lang: read_ini(os.path.join(root, FOLDERS[lang], "Language.ini"))
                   for lang in LANGS}}
    out = {}
    for page in pages():
        for lang in LANGS:
            out[os.path.join(FOLDERS[lang], page.file_name)] = page.text(lang, ctx)
    return out


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    root = args[0] if args else ROOT
    stale = []
    for rel, text in render(root).items():
        path = os.path.join(root, rel)
        if check:
            try:
                same = open(path, encoding="utf-8").read() == text
            except OSError:
                same = False
            if not same:
                stale.append(rel)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    for rel in stale:
        print("%s differs from scripts/make-pages.py; run it again" % rel)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
