// The interface id of each parser interface, for the servers' QueryInterface.
#pragma once

#include <parsers/InternalLogoLoad.h>
#include <parsers/QMRAudioParser.h>
#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRParserEvent.h>
#include <parsers/QMRSettingParser.h>
#include <parsers/QMRWifiInfo.h>

namespace qmr::parsers {

// Lets code that holds an interface only as a template type find that interface's id, so that a
// requested id can be compared with it. The general template has no body; the macro below supplies
// one specialization per listed interface, so using an interface that is not listed does not link.
template <class Interface> const IID& IidOf();

// IQMRCommParser, for example, becomes IID_IQMRCommParser. A full specialization is not inline by
// itself, so the keyword is needed for several sources to include this header.
#define QMR_PARSER_IID(Interface)                                                                            \
    template <> inline const IID& IidOf<Interface>() {                                                       \
        return IID_##Interface;                                                                              \
    }
QMR_PARSER_IID(IQMRParserEvent)
QMR_PARSER_IID(IQMRSettingParser)
QMR_PARSER_IID(IQMRSettingQuery)
QMR_PARSER_IID(IQMRCommParser)
QMR_PARSER_IID(IQMRAudioParser)
QMR_PARSER_IID(IQMRBluetoothParser)
QMR_PARSER_IID(IQMRFSettingParser)
QMR_PARSER_IID(IQMRFSettingQuery)
QMR_PARSER_IID(IQMRWifiInfo)
QMR_PARSER_IID(IQMRDvdParser)
QMR_PARSER_IID(IQMRDvdVirtParser)
QMR_PARSER_IID(IQMRRadioParser)
QMR_PARSER_IID(IQMRSatRadioParser)
QMR_PARSER_IID(IQMRIpodParser)
QMR_PARSER_IID(IQMRCdcParser)
QMR_PARSER_IID(IInternalLogoLoad)
#undef QMR_PARSER_IID

} // namespace qmr::parsers
