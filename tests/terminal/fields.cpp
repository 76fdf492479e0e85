/*
 * Holds the terminal's parameters as one fixed table and finds rows by printed label or by AT
 * command. Each row joins the label shown in the listing, the command that writes the parameter
 * and its factory value. The row number is the link to the rest: Device keeps its current values
 * in a list of the same order, so a number found here selects the value there. Row order is also
 * the order of the listing, and the first row has a special place, as Device prints the IMEI line
 * right after it.
 */
#include "tests/terminal/fields.h"

#include "tests/terminal/text.h"

namespace testterminal {
namespace {

// Several of the tool's parameters share one line here (the DIO work modes and mapping
// centres, the transmit channel of the LoRa, ZigBee and GPS options): the terminal has one
// setting behind each command.
constexpr Field kFields[] = {
    // Wireless link
    {"Access Point Name:", "AT+APN", "CMNET"},
    {"Center call number:", "AT+CENT", "*99***1#"},
    {"PPP Authentication User Id:", "AT+USERNAME", "card"},
    {"PPP Authentication Password:", "AT+PASSWORD", "card"},
    {"The PPP authentication:", "AT+PAUTH", "PAP"},
    {"net mode:", "AT+NETMODE", "0"},
    {"PPP Wait Time Between Dial Failures:", "AT+PRDLWT", "30"},
    {"PPP Link Fail Retry Times:", "AT+PRETRY", "3"},
    {"Dns Server's Ip:", "AT+DNSSVR", "114.114.114.114"},
    {"Second Dns Server's Ip:", "AT+DNSSV2", "8.8.8.8"},
    // Work mode
    {"Protocol model:", "At+PROMODE", "TRNS"},
    {"Modem's ID number:", "AT+IDNT", "20240517001"},
    {"Modem's Phone Number:", "AT+PHON", "13912345678"},
    {"Device model:", "AT+DEVMODE", "CLI"},
    {"Transfer protocol:", "AT+TRNPRO", "TCP"},
    {"Registration and heart function:", "At+ENHRT", "0"},
    {"Register And Keep Online Info Is Hex:", "AT+HEXLOGIN", "0"},
    {"Custom Register Info:", "AT+CONNRGST", "k7m24 login"},
    {"Custom Register reply Info:", "AT+CONNRGSTREP", "login ack"},
    {"Custom Keep Online Info:", "AT+LINKRGST", "k7m24 alive"},
    {"Custom Keep Onlinereply Info:", "AT+LINKRGSTREP", "alive ack"},
    {"Listen on port:", "AT+LPORT", "5001"},
    {"Show Phone NO:", "AT+PHONENOSHOW", "0"},
    {"Encode Hex SMS:", "AT+ENCODEHEXSMS", "0"},
    {"sms hex:", "AT+HEXSMS", "0"},
    {"sms Phone1 No.:", "AT+PHONE1", "13800000001"},
    {"sms Phone2 No.:", "AT+PHONE2", "13800000002"},
    {"sms Phone3 No.:", "AT+PHONE3", "13800000003"},
    {"sms Phone4 No.:", "AT+PHONE4", "13800000004"},
    {"sms Phone5 No.:", "AT+PHONE5", "13800000005"},
    {"Deliver Recved Tcp Data Directly:", "AT+STRAIGHT", "0"},
    {"HTTP Request Mode:", "AT+HTTPREQMODE", "0"},
    {"MQTT Client Id:", "AT+MQTTCLIENTID", "k7m24-0001"},
    {"MQTT User Name:", "AT+MQTTUSERNAME", "device0001"},
    {"MQTT Password:", "AT+MQTTPASSWORD", "mqtt0001"},
    {"MQTT Receive Topic:", "AT+MQTTRECVTOPIC", "k7m24/0001/down"},
    {"MQTT Send Topic:", "AT+MQTTSENDTOPIC", "k7m24/0001/up"},
    {"MQTT Product Key:", "AT+MQTTPRODUCTKEY", "a1k7m24"},
    {"Activate Method:", "AT+ACTI", "AUTO"},
    {"Control Phone No.:", "AT+CTRLNO", "13800138000"},
    {"SMS activation number:", "AT+ACTSMSNO", "13800138000"},
    {"Activate the serial no:", "AT+ACTSERLNO", "1"},
    {"The activation data format:", "AT+ACTDATAFMT", "0"},
    {"Data Daemon PPP On Password:", "AT+DONPSWD", "DONPPP"},
    {"Data Daemon PPP Off Password:", "AT+DOFFPSWD", "DOFFPPP"},
    {"IO activation methods:", "AT+IOACTMTH", "0"},
    {"Sms Daemon Password:", "AT+SMSDPSWD", "SMSPPP"},
    {"Debug Level :", "AT+DEBUG", "1"},
    {"Debugging information out port:", "AT+DEBUGPORT", "1"},
    {"Clear Serial Buf:", "AT+SERHC", "0"},
    // Servers
    {"Total Servers:", "AT+SVRCNT", "1"},
    {"Server's Ip:", "AT+IPAD", "119.123.77.21"},
    {"Server's Port:", "AT+PORT", "5001"},
    {"Secondary Server's Ip:", "AT+IPSEC", "119.123.77.22"},
    {"Secondary Server's Port:", "AT+PTSEC", "5002"},
    {"Server1's Ip:", "AT+IPAD1", "0.0.0.0"},
    {"Server1's Port:", "AT+PORT1", "5003"},
    {"Server2's Ip:", "AT+IPAD2", "0.0.0.0"},
    {"Server2's Port:", "AT+PORT2", "5004"},
    {"Server3's Ip:", "AT+IPAD3", "0.0.0.0"},
    {"Server3's Port:", "AT+PORT3", "5005"},
    {"Server4's Ip:", "AT+IPAD4", "0.0.0.0"},
    {"Server4's Port:", "AT+PORT4", "5006"},
    {"Wait Time Between Dial Failures:", "AT+RDLWT", "30"},
    {"Link Fail Retry Times:", "AT+RETRY", "3"},
    {"Should Return To Main Server:", "AT+RETMAIN", "1"},
    // Serial ports
    {"Serial Baudrate:", "AT+IPR", "115200"},
    {"Serial port commu mode:", "AT+SERMODE", "8N1"},
    {"A serial port binding center:", "AT+SERBINDCNT", "1"},
    {"Serial 2 Baudrate:", "AT+SETIPR2", "9600"},
    {"Serial 2 port commu mode:", "AT+SERMODE2", "8N1"},
    {"A serial 2 port binding center:", "AT+SERBINDCNT2", "0"},
    {"RS485 Baudrate:", "AT+RS485IPR", "9600"},
    {"RS485 port commu mode:", "AT+RS485SERMODE", "8N1"},
    {"RS485 port binding center:", "AT+RS485BINDCNT", "0"},
    // Link keeping
    {"LCP ECHO:", "AT+ECHOENABLE", "1"},
    {"Lcp echo interval:", "AT+ECHOINT", "30"},
    {"Lcp echo testing number:", "AT+ECHOTESTNUM", "3"},
    {"EXFUN:", "AT+EXFUN", "0"},
    {"ICMP Ip:", "AT+ICMPIP", "114.114.114.114"},
    {"ICMP interval:", "AT+ICMPINT", "60"},
    {"ICMP testing number:", "AT+ICMPTESTNUM", "3"},
    {"Sms Center :", "AT+SMSC", "+8613800755500"},
    {"Bytes Finish Interval(ms):", "AT+BYTEINT", "100"},
    {"Max Tcp Frame Len:", "AT+TCPMTU", "1024"},
    {"Resend wating:", "AT+RESWAIT", "5"},
    {"Maximum retransmission times:", "AT+MAXRESTIMES", "3"},
    {"After a failed action:", "AT+AFTFAIL", "0"},
    {"Waiting for the failure:", "AT+WAITFAILURE", "60"},
    {"Heartbeat poll time seconds:", "AT+POLLTIME", "60"},
    // Management platform
    {"dtu is connect to dtu manage platform:", "AT+CONNTOMANA", "0"},
    {"Dtu manage id:", "AT+MANAID", "00000001"},
    {"Dtu manage transfer protocol:", "AT+MANAPRO", "TCP"},
    {"dtu manage server's Ip:", "AT+DTUMANAIP", "120.76.104.11"},
    {"dtu manage server's Port:", "AT+DTUMANAPORT", "9000"},
    {"DTU SMS configure fun:", "AT+SMSCF", "0"},
    {"DTU SMS configure password:", "AT+SMSCPW", "1234"},
    {"DTU SMS administrator number:", "AT+SMSADMNUM", "13800138000"},
    // Digital I/O lines
    {"DIO1 workmode:", "AT+DIOWORKMODE1", "0"},
    {"DIO1 SMS number:", "AT+DIOSMSNO1", "13800138001"},
    {"DIO1 high level information:", "AT+DIOHIGHINFO1", "DIO1 high"},
    {"DIO1 low level information:", "AT+DIOLOWINFO1", "DIO1 low"},
    {"DIO1 upper threshold:", "AT+DIOADCUPTHR1", "3000"},
    {"DIO1 lower threshold:", "AT+DIOADCLOWTHR1", "1000"},
    {"DIO1 and mapping center:", "AT+DIOMAPC1", "0"},
    {"DIO1 reported methods:", "AT+DIOREPMETHOD1", "0"},
    {"DIO1 query command:", "AT+DIOQUERYCMD1", "READ DIO1"},
    {"DIO1 reported times:", "AT+DIOREPTIMES1", "1"},
    {"The DIO1 data format:", "AT+DIODATAFMT1", "0"},
    {"DIO1 protocol:", "AT+DIOPRO1", "0"},
    {"DIO1 interface:", "AT+DIOINTFACE1", "DI"},
    {"DIO1 output control result:", "AT+DIOOUTPUTRSP1", "DIO1 set"},
    {"DIO2 workmode:", "AT+DIOWORKMODE2", "0"},
    {"DIO2 SMS number:", "AT+DIOSMSNO2", "13800138002"},
    {"DIO2 high level information:", "AT+DIOHIGHINFO2", "DIO2 high"},
    {"DIO2 low level information:", "AT+DIOLOWINFO2", "DIO2 low"},
    {"DIO2 upper threshold:", "AT+DIOADCUPTHR2", "3000"},
    {"DIO2 lower threshold:", "AT+DIOADCLOWTHR2", "1000"},
    {"DIO2 and mapping center:", "AT+DIOMAPC2", "0"},
    {"DIO2 reported methods:", "AT+DIOREPMETHOD2", "0"},
    {"DIO2 query command:", "AT+DIOQUERYCMD2", "READ DIO2"},
    {"DIO2 reported times:", "AT+DIOREPTIMES2", "1"},
    {"The DIO2 data format:", "AT+DIODATAFMT2", "0"},
    {"DIO2 protocol:", "AT+DIOPRO2", "0"},
    {"DIO2 interface:", "AT+DIOINTFACE2", "DI"},
    {"DIO2 output control result:", "AT+DIOOUTPUTRSP2", "DIO2 set"},
    {"DIO3 workmode:", "AT+DIOWORKMODE3", "0"},
    {"DIO3 SMS number:", "AT+DIOSMSNO3", "13800138003"},
    {"DIO3 high level information:", "AT+DIOHIGHINFO3", "DIO3 high"},
    {"DIO3 low level information:", "AT+DIOLOWINFO3", "DIO3 low"},
    {"DIO3 upper threshold:", "AT+DIOADCUPTHR3", "3000"},
    {"DIO3 lower threshold:", "AT+DIOADCLOWTHR3", "1000"},
    {"DIO3 and mapping center:", "AT+DIOMAPC3", "0"},
    {"DIO3 reported methods:", "AT+DIOREPMETHOD3", "0"},
    {"DIO3 query command:", "AT+DIOQUERYCMD3", "READ DIO3"},
    {"DIO3 reported times:", "AT+DIOREPTIMES3", "1"},
    {"The DIO3 data format:", "AT+DIODATAFMT3", "0"},
    {"DIO3 protocol:", "AT+DIOPRO3", "0"},
    {"DIO3 interface:", "AT+DIOINTFACE3", "AI"},
    {"DIO3 output control result:", "AT+DIOOUTPUTRSP3", "DIO3 set"},
    {"DIO3 adc type:", "AT+DIOADCTYPE3", "0"},
    {"Mobus address:", "AT+MBADDRESS", "1"},
    // Options: LoRa, ZigBee, GPS
    {"Device Type:", "", "K7m24-L"},
    {"LORA ver:", "AT+LVER", "SX1278 v2.3"},
    {"LORA ID:", "AT+LID", "1"},
    {"LORA Rate:", "AT+RSPD", "3"},
    {"LORA Mode:", "AT+MOD", "TRNS"},
    {"LORA TAddr:", "AT+TADDR", "2"},
    {"LORA Power:", "AT+LPR", "20"},
    {"LORA freq:", "AT+LFR", "470"},
    {"LORA pid:", "AT+LPID", "1"},
    {"LORA typ:", "AT+LTYP", "1"},
    {"LORA ppt:", "AT+LPPT", "0"},
    {"EL transmit channel:", "AT+ZDATCHAN", "51"},
    {"ZigBee_WorkMode :", "AT+ZTXTYPE", "0"},
    {"ZigBee_RFchannel :", "AT+CHA", "11"},
    {"ZigBee_NetworkID :", "AT+PID", "6688"},
    {"ZigBee_TransAddr :", "AT+TAD", "0"},
    {"ZigBee_Type :", "AT+TYP", "0"},
    {"GPS Server's Ip:", "AT+GPSAD", "119.29.132.40"},
    {"GPS Server's Port:", "AT+GPSPORT", "6001"},
    {"GPS work mode:", "AT+GPSTMOD", "0"},
    {"GPS protocol:", "AT+GPSPRO", "0"},
    {"GPS euipment ID:", "AT+GPSID", "10001"},
    {"GPS transmit interval:", "AT+GPSINT", "30"},
    {"GPS GPRMC:", "AT+FRMC", "1"},
    {"GPS GPVTG:", "AT+FVTG", "0"},
    {"GPS GPGGA:", "AT+FGGA", "1"},
    {"GPS GPGSA:", "AT+FGSA", "0"},
    {"GPS GPGSV:", "AT+FGSV", "0"},
    {"GPS GPGLL:", "AT+FGLL", "0"},
};

}  // namespace

// The span covers the static table itself, so it stays valid for the whole run and nothing is
// copied. Device::Factory walks it to fill its values and Device::Listing walks it again to print
// them. A row added in the middle therefore shifts the later numbers in both places alike, but
// breaks code that has stored a number as a constant.
std::span<const Field> Fields() {
    return kFields;
}

// Gives the row number for a label as the listing prints it, or -1. This is the way to reach
// "Device Type:", whose command is empty. Device::Factory uses that result as an index without
// testing it, so the row must stay in the table under exactly this label.
int FindFieldByLabel(std::string_view label) {
    // Accepts a label that still carries the line break in front of it: "\r\nnet mode:" is looked
    // up as "net mode:" and gives 5. Only one break is dropped, and only the local view moves, not
    // the caller's text.
    if (label.starts_with("\r\n")) label.remove_prefix(2);
    // Rows are tried from the top, so if two ever had the same label, the first would win and the
    // second could not be reached this way.
    for (size_t i = 0; i < std::size(kFields); ++i) {
        // The whole label must match, with its case, colon and blanks, such as the blank before
        // the colon in "Debug Level :". A looser search would mix up rows, because "Server's Ip:"
        // is also the end of "Secondary Server's Ip:" and "GPS Server's Ip:".
        if (kFields[i].label == label) return static_cast<int>(i);
    }
    // Zero is a valid row, "Access Point Name:", so a miss needs a negative number; test for it
    // before casting to size_t, where -1 would become a huge index.
    return -1;
}

// Gives the row number for a command without its "=" and value, or -1. Device::ParseWrite passes
// the name as it was sent and Device::Execute passes it in upper case, and both must arrive at the
// same row. Both treat -1 as an unknown command.
int FindFieldByCommand(std::string_view command) {
    // The "Device Type:" row has an empty command, meaning that it cannot be written. Without this
    // test an empty name could match that row and make the type look like a normal parameter.
    if (command.empty()) return -1;
    // A plain scan is enough for a table of this size, and it leaves the rows free to follow the
    // listing's order instead of a sorted one.
    for (size_t i = 0; i < std::size(kFields); ++i) {
        // Case must not count, since the table itself mixes it: "At+PROMODE" has to be found for
        // the "AT+PROMODE" that Execute passes, which gives 10. The names are compared whole, so
        // "AT+IPAD" does not stop at "AT+IPAD1" or the other numbered servers.
        if (EqualNoCase(kFields[i].command, command)) return static_cast<int>(i);
    }
    // Commands that are no parameters, such as "AT+SHOW" or "AT+EXCCLK", end here too;
    // Device::Execute knows those by name.
    return -1;
}

}  // namespace testterminal
