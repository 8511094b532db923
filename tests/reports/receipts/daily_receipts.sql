-- Office 21 (forms of department 0301) and 22 (0302), both looked after by department 03.
-- The day of the report is 2026-12-12, the range asked is 2026-12-09 … 2026-12-12.
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('03', '商业部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('0301', '一号商场', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('0302', '二号商场', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业, 对应部门代号) VALUES ('21', '一号商场', 1, '0301');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业, 对应部门代号) VALUES ('22', '二号商场', 1, '0302');
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('03', '21', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('03', '22', NULL);
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '物业管理费', '物业服务');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('11', '租金', '租赁');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('21', '停车费', '停车');
INSERT INTO 收款方式列表 (id, 收款方式) VALUES (1, '现金');
INSERT INTO 收款方式列表 (id, 收款方式) VALUES (2, '转账');
INSERT INTO 收款方式列表 (id, 收款方式) VALUES (3, '支票');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (1, '21', '8', '长江路', '8号', '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (2, '22', '9', '黄河路', '9号', '黄河路');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (11, 1, '101');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (12, 1, '102');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (21, 2, '201');
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目) VALUES ('01', '租赁合同', '收款合同', '1001');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位) VALUES (1, 'HT-1', '租赁', '01', 24000, '丁商行');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位) VALUES (2, 'HT-2', '租赁', '01', 12000, '庚商行');
-- HT-1 covers 101 and 102: placed by its first unit, 101.
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (1, 12, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (1, 11, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (2, 21, '2026-01-01');
INSERT INTO 车库名 (ID, 管理处, 车库编号, 车库名) VALUES (1, '21', 'K1', '地下车库');
INSERT INTO 车位申请登记表 (登记ID, 管理处, 车库编号, 车主姓名) VALUES (1, '21', 'K1', '戊');
-- Collected without a form: two months of rent on one day (one row), a parking fee on the last day.
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, 收款人, 收款方式, 票据入库单编号, 发票号码) VALUES (1, '202611', 1000, '11', 'HT-1', '2026-12-10', '王', '现金', NULL, '');
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, 收款人, 收款方式, 票据入库单编号, 发票号码) VALUES (2, '202612', 1000, '11', 'HT-1', '2026-12-10', '王', '现金', '', NULL);
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, DJ_ID, ZJ_SKRQ, 收款人, 收款方式) VALUES (3, '202612', 60, '21', 1, '2026-12-12', '赵', '现金');
-- Collected on a form: not a receipt of its own, refunded within the range with the form's numbers.
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, ZJ_TKRQ, 收款人, 收款方式, 票据入库单编号, 发票号码) VALUES (4, '202610', 80, '11', 'HT-1', '2026-12-01', '2026-12-11', '王', '现金', 'B01', '0001');
-- A parking fee refunded on the last day, a collection before the range, office 22's collection.
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, DJ_ID, ZJ_SKRQ, ZJ_TKRQ, 收款人, 收款方式) VALUES (5, '202611', 30, '21', 1, '2026-11-05', '2026-12-12', '赵', '现金');
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, 收款人, 收款方式) VALUES (6, '202609', 500, '11', 'HT-1', '2026-12-08', '王', '现金');
INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, 收款人, 收款方式) VALUES (7, '202612', 700, '11', 'HT-2', '2026-12-10', '李', '现金');
INSERT INTO 票据类型 (票据类型代号, 票据类型) VALUES ('P1', '收款收据');
INSERT INTO 票据入库单 (入库单编号, 票据类型编号) VALUES ('B01', 'P1');
INSERT INTO 票据入库单 (入库单编号, 票据类型编号) VALUES ('B02', 'P1');
INSERT INTO 票据入库单 (入库单编号, 票据类型编号) VALUES ('C01', 'P1');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (1, 'B01', '0001', '0301', '甲公司', '2026-12-10 09:00:00', '王', '现金');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (2, 'B01', '0002', '0301', '乙公司', '2026-12-10 10:00:00', '李', '转账');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式, 退票日期) VALUES (3, 'B01', '0003', '0301', '退票人', '2026-12-10 11:00:00', '王', '现金', '2027-01-05');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式, 作废日期) VALUES (4, 'B01', '0004', '0301', '作废人', '2026-12-10 11:30:00', '王', '现金', '2026-12-10');
-- 0005 was exchanged for 0006 (of another book): 0006 is left out, 0005 stays.
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式, 内换日期, 内换票据编号) VALUES (5, 'B01', '0005', '0301', '己公司', '2026-12-09 08:00:00', '王', '支票', '2026-12-09', '0006');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (6, 'B02', '0006', '0301', '换入人', '2026-12-09 09:00:00', '王', '现金');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式, 被换票票据编号) VALUES (7, 'B02', '0007', '0301', '被换人', '2026-12-09 10:00:00', '王', '现金', 'X9');
-- Taken at 15:00 on the last day of the range.
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (8, 'B02', '0008', '0301', '丙公司', '2026-12-12 15:00:00', '王', '现金');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (9, 'C01', '0001', '0302', '二号客户', '2026-12-10 09:00:00', '周', '现金');
INSERT INTO 票据 (ID, 入库单编号, 票据编号, 开票部门编号, 付款人, 收款日期, 收款人, 收款方式) VALUES (10, 'B02', '0010', '0301', '早到人', '2026-12-08 23:59:00', '王', '现金');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (1, '0001', 'B01', '物业管理费', NULL, 50.5, '01');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (2, '0002', 'B01', '租金', '202611', 200, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (2, '0002', 'B01', '租金', '202611', 200, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (3, '0003', 'B01', '租金', '202612', 900, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (4, '0004', 'B01', '租金', '202612', 901, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (5, '0005', 'B01', '租金', '202612', 150, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (6, '0006', 'B02', '租金', '202612', 902, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (7, '0007', 'B02', '租金', '202612', 903, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (8, '0008', 'B02', '租金', '202612', 300, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (9, '0001', 'C01', '租金', '202612', 904, '11');
INSERT INTO 票据开票数据 (票据ID, 票据编号, 入库单编号, 项目, 摘要, 金额, 收费项目代号) VALUES (10, '0010', 'B02', '租金', '202612', 905, '11')
