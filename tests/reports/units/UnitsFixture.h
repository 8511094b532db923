#pragma once

// A small estate for the units board, dated around 2024-05-15 12:00.
//  C1: one building with a unit per colour rule (rooms 101 … 110), areas chosen so the
//      building's figures can be worked out by hand.
//  C2: layout: building '2' without units, '3' ended today, '4' opening today, '9' with two
//      units without a floor then floors 1 and 2, '10' with units opening and ending today,
//      '11' opening tomorrow.
//  C3: one own-use unit let to a customer (negative unrented share).
//  C4: an office of another department.
inline const char *const UnitsFixture = R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '商业部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D2', '其他部', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C1', '南京路商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C2', '淮海路写字楼', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C3', '中山路商铺', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C4', '别部商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('R1', '住宅小区', 0);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C2', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C1', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C3', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'R1', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D2', 'C4', NULL);
INSERT INTO 业主属性 (ID, 编号, 性质, 颜色, LSH) VALUES (1, '01', '个人', 255, 1);
INSERT INTO 业主属性 (ID, 编号, 性质, 颜色, LSH) VALUES (2, '02', '企业', 16711680, 2);
INSERT INTO 客户属性 (ID, 编号, 性质, 颜色, LSH) VALUES (1, '01', '个人', 65280, 1);
INSERT INTO 客户属性 (ID, 编号, 性质, 颜色, LSH) VALUES (2, '02', '企业', 65535, 2);
INSERT INTO 业主信息 (业主编号, 业主姓名, 业主属性) VALUES ('YZ1', '陈一', '01');
INSERT INTO 业主信息 (业主编号, 业主姓名, 业主属性) VALUES ('YZ2', '王二', '02');
INSERT INTO 业主信息 (业主编号, 业主姓名, 业主属性) VALUES ('YZ3', '张三', '01');
INSERT INTO 客户信息 (客户编号, 客户名称, 客户属性, 备注) VALUES ('KH1', '甲公司', '01', '按月付款');
INSERT INTO 客户信息 (客户编号, 客户名称, 客户属性, 备注) VALUES ('KH2', '乙商行', '02', NULL);
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目) VALUES ('01', '租赁合同', '收款合同', '5101');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '物业管理费', '物业');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('03', '水费', '公用');
INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('11', '房屋租金', '租赁');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 字1, 路, 开始日期, 终止日期) VALUES (1, 'C1', '1', '南京路', '1号', '南京路', '2000-01-01', NULL);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (101, 1, '101', '1', 100);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (102, 1, '102', '1', 50);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (103, 1, '103', '1', 30);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (104, 1, '104', '1', 20);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (105, 1, '105', '1', 40);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (106, 1, '106', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积, 装修日期) VALUES (107, 1, '107', '1', 25, '2024-05-01');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (108, 1, '108', '1', 15);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (109, 1, '109', '1', NULL);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (110, 1, '110', '1', 12.345);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (101, '可出租', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (102, '可出租', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (103, '保留用房', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (104, '保留用房', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (105, '可出租', '2020-01-01', '2024-05-15');
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (105, '自用', '2024-05-15', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (107, '可出租', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (108, '可出租', '2024-05-16', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (109, '可出租', '2020-01-01', NULL);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (110, '保留用房', '2020-01-01', NULL);
INSERT INTO 业主产业 (S_ID, 业主编号, 中止日期) VALUES (104, 'YZ1', NULL);
INSERT INTO 业主产业 (S_ID, 业主编号, 中止日期) VALUES (106, 'YZ2', '2024-05-15 18:00:00');
INSERT INTO 业主产业 (S_ID, 业主编号, 中止日期) VALUES (108, 'YZ3', '2024-05-15 09:00:00');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (1, 'HT001', '南京路102租赁', '01', 'KH1', 1000, '2023-01-01', '2025-12-31');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (2, 'HT002', '南京路106租赁', '01', 'KH2', 1000, '2024-05-15', NULL);
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (3, 'HT003', '南京路107租赁', '01', 'KH1', 1000, '2022-01-01', '2026-12-31');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (4, 'HT004', '南京路101旧约', '01', 'KH2', 1000, '2020-01-01', '2024-05-15');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (5, 'HT005', '南京路103新约', '01', 'KH2', 1000, '2024-05-16', NULL);
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 合同金额, 起租日期, 终止日期) VALUES (6, 'HT006', '中山路租赁', '01', 'KH1', 1000, '2023-01-01', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (1, 102, '2023-01-01', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (2, 106, '2024-05-15', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (3, 107, '2022-01-01', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (4, 101, '2020-01-01', '2024-05-15');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (5, 103, '2024-05-16', NULL);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT001', '11', '房屋租金', '2023-01-01', '2023-12-31', 10, 500);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT001', '01', '物业管理费', '2023-01-01', NULL, 8.5, 425.5);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT001', '03', '水费', '2023-01-01', '2025-12-31', 3.5, NULL);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT001', '11', '房屋租金', '2024-01-01', '2025-12-31', 12, 600);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目代号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT001', '03', '水费', '2026-01-01', '2026-12-31', 4, 0);
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (11, 'C2', '10', '十号楼', '淮海路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (12, 'C2', '9', '九号楼', '淮海路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (13, 'C2', '2', '空楼', '淮海路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路, 终止日期) VALUES (14, 'C2', '3', '旧楼', '淮海路', '2024-05-15');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路, 开始日期) VALUES (15, 'C2', '4', '新楼', '淮海路', '2024-05-15');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路, 开始日期) VALUES (16, 'C2', '11', '未来楼', '淮海路', '2024-05-16');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1401, 14, '401', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1501, 15, '501', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1601, 16, '601', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1201, 12, 'A1', NULL, 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1202, 12, 'A2', NULL, 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1211, 12, '101', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1212, 12, '102', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1213, 12, '103', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1214, 12, '104', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1215, 12, '105', '1', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1221, 12, '201', '2', 10);
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积, 开始日期) VALUES (1101, 11, '1001', '1', 10, '2024-05-15');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积, 结束日期) VALUES (1102, 11, '1002', '1', 10, '2024-05-15');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (1103, 11, '1003', '1', 10);
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (31, 'C3', '1', '中山路', '中山路');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次, 建筑面积) VALUES (3101, 31, '301', '1', 10);
INSERT INTO 单元出租状态 (单元ID, 状态, 设置日期, 终止日期) VALUES (3101, '自用', '2020-01-01', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期, 终止日期) VALUES (6, 3101, '2023-01-01', NULL)
)";
