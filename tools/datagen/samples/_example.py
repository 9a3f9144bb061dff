# A generator module looks like this (files starting with '_' are skipped):
#
#     from xmlgen import element, document
#
#     def buff_info():
#         return document("BuffInfo", [element("Buff", [("id", 1)])])
#
#     FILES = {"BuffInfo.xml": buff_info}
