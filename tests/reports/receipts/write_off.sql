-- Office 21 with buildings 1 and 2, office 22 with building 3, looked after by department 03.
-- Bills of 2026, items 01 and 11 ticked in most runs.
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('03', '商业部', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业, 对应部门代号) VALUES ('21', '一号商场', 1, '0301');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业, 对应部门代号) VALUES ('22', '二号商场', 1, '0302');
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('03', '21', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('03', '22', NULL);
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '物业管理费', '物业服务');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('11', '租金', '租赁');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('21', '停车费', '停车');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (1, '21', '8', '长江路', '8号', '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (2, '21', '9', '长江路', '9号', '长江路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路) VALUES (3, '22', '1', '黄河路', '1号', '黄河路');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (11, 1, '101');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (12, 1, '102');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (13, 1, '103');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (21, 2, '201');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (22, 2, '202');
INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (31, 3, '301');
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目) VALUES ('01', '租赁合同', '收款合同', '1001');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落) VALUES (1, 'HT-A', '租赁', '01', 1, '甲公司', '长江路8号101');
-- HT-B is ended early and covers units in buildings 1 and 2.
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落, 合同中止日期) VALUES (2, 'HT-B', '租赁', '01', 1, '乙公司', '长江路8号102', '2026-03-31');
-- HT-C: no counterparty, no location, ended early, no bills.
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落, 合同中止日期) VALUES (3, 'HT-C', '租赁', '01', 1, NULL, NULL, '2026-02-28');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落) VALUES (4, 'HT''E', '租赁', '01', 1, '丙公司', '长江路9号202');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落) VALUES (5, 'HT-D', '租赁', '01', 1, '丁公司', '黄河路1号301');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (1, 11, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (2, 12, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (2, 21, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (3, 13, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (4, 22, '2026-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (5, 31, '2026-01-01');
-- HT-A: January one item collected and one not, February uncollected, March collected, April an
-- uncollected credit beside a collected bill, May a zero sum collected, June nothing.
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202601', 100, '11', 'HT-A', '2026-01-10');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202601', 50, '01', 'HT-A', NULL);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202602', 100, '11', 'HT-A', NULL);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202603', 100, '11', 'HT-A', '2026-03-05');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202604', 100, '11', 'HT-A', '2026-04-05');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202604', -50, '11', 'HT-A', NULL);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202605', 100, '11', 'HT-A', '2026-05-05');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202605', -100, '11', 'HT-A', '2026-05-06');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202607', 70, '11', 'HT-A', NULL);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202512', 999, '11', 'HT-A', NULL);
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202601', 80.5, '11', 'HT-B', '2026-01-20');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202601', 60, '21', 'HT''E', '2026-01-20');
INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ) VALUES ('202601', 500, '11', 'HT-D', NULL)
