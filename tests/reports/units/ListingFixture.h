#pragma once

// Contracts for the customer listing, for a month around 2024-05.
//  D1 looks after C1 (buildings 1 and 2) and C2 (building 3, no contracts); D2 after C9.
//  HT01 (building 1, floor 1): rent 10 then 12, water by quantity, electricity by meter reading,
//       entered out of order.
//  HT02 (building 1, floor 2): starts 2024-05-01, no standards, no area or location.
//  HT03 (building 1, floor 1): starts 2024-06-01.
//  HT04 (building 1, floor 1, also a unit in building 2): started 2020, a standard without item,
//       the management fee by day at 8, then by area at 6.
//  HT05 (building 2, floor 1): the management fee like the contract before it.
//  HT09: in D2's office.
inline const char *const ListingFixture = R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '商业部', '01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D2', '其他部', '01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C1', '南京路商场', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C2', '淮海路写字楼', 1);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('C9', '别部商场', 1);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C1', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', 'C2', NULL);
INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D2', 'C9', NULL);
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (1, 'C1', '1', '一号楼', '南京路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (2, 'C1', '2', '二号楼', '南京路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (3, 'C2', '1', '淮海楼', '淮海路');
INSERT INTO 楼表 (L_ID, 管理处, 楼编号, 地址1, 路) VALUES (9, 'C9', '1', '别楼', '别路');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (101, 1, '101', '1');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (102, 1, '201', '2');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (103, 1, '103', '1');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (104, 1, '104', '1');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (201, 2, '201', '1');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (202, 2, '202', '1');
INSERT INTO 室表 (S_ID, L_ID, 室, 层次) VALUES (901, 9, '901', '1');
INSERT INTO 客户信息 (客户编号, 客户名称, 主营范围) VALUES ('KH1', '张三公司', '餐饮');
INSERT INTO 客户信息 (客户编号, 客户名称, 主营范围) VALUES ('KH2', 'Acme Ltd', NULL);
INSERT INTO 客户信息 (客户编号, 客户名称, 主营范围) VALUES ('KH3', '李四商行', '百货');
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目) VALUES ('01', '租赁合同', '收款合同', '5101');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (1, 'HT01', '租赁', '01', 'KH1', '张三公司', '一号楼101', 100, 12000, '2023-01-01', '2025-12-31');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (2, 'HT02', '租赁', '01', 'KH2', 'Acme Ltd', NULL, NULL, 5000, '2024-05-01', NULL);
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (3, 'HT03', '租赁', '01', 'KH3', '李四商行', '一号楼103', 30, 3000, '2024-06-01', '2026-05-31');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (4, 'HT04', '租赁', '01', 'KH1', '张三公司二店', '一号楼104', 50.5, 3000.456, '2020-03-01', NULL);
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (5, 'HT05', '租赁', '01', 'KH3', '李四商行', '二号楼201', 80, 9600, '2024-04-10', '2025-04-09');
INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 客户编号, 对方单位, 座落, 面积, 合同金额, 起租日期, 终止日期) VALUES (9, 'HT09', '租赁', '01', 'KH1', '张三别店', '别楼901', 10, 100, '2023-01-01', NULL);
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (1, 101, '2023-01-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (2, 102, '2024-05-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (3, 103, '2024-06-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (4, 202, '2020-03-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (4, 104, '2020-03-01');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (5, 201, '2024-04-10');
INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) VALUES (9, 901, '2023-01-01');
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额, 按抄见数) VALUES ('HT01', '电费', '2023-01-01', '2025-12-31', 1.2, 0, 1);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT01', '房屋租金', '2024-01-01', '2025-12-31', 12, 1200);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额, 按数量) VALUES ('HT01', '水费', '2023-01-01', NULL, 3.5, NULL, 1);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT01', '房屋租金', '2023-01-01', '2023-12-31', 10, 1000);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额, 按面积) VALUES ('HT04', '物业管理费', '2023-01-01', NULL, 6, NULL, 1);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT04', NULL, '2020-03-01', NULL, 5, 50);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额, 按天计费) VALUES ('HT04', '物业管理费', '2020-03-01', '2022-12-31', 8, 800, 1);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额, 按天计费, 按数量, 按面积, 按抄见数) VALUES ('HT05', '物业管理费', '2024-04-10', '2025-04-09', 8, 640, 0, 0, 0, 0);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT03', '房屋租金', '2024-06-01', '2026-05-31', 10, 300);
INSERT INTO 合同收费标准设置 (合同编号, 收费项目名称, 起始日期, 终止日期, 单价, 固定金额) VALUES ('HT09', '房屋租金', '2023-01-01', NULL, 10, 100)
)";
