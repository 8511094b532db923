-- The company database as the reporting client sees it, for the embedded SQLite database.
--
-- The database belongs to the product family's other modules; this file holds only the tables,
-- columns and views the client reads, plus a few surrogate keys marked "(demo)".
--
-- Conventions:
--   * dates are ISO text: 'YYYY-MM-DD', or 'YYYY-MM-DD HH:MM:SS' where the time of day matters;
--   * codes are TEXT stored trimmed, in one letter case;
--   * money and decimals are NUMERIC, written with at most two decimals by the demo generator;
--   * keys compared as text elsewhere are INTEGER, so that 12 prints as "12", never "12.0".
--
-- Relations are written as REFERENCES clauses to document them, but they are not enforced:
-- foreign_keys stays OFF, because the family's database gives no such guarantee and test
-- fixtures need orphans (a parent code that names no department, a bill of an unknown item).
-- A NULL or '' value references nothing.
--
-- Statements end with ';' and no string literal holds ';' or '--', so a loader may drop the
-- '--' comments and split the rest on ';'.

PRAGMA foreign_keys = OFF;

------------------------------------------------------------------------------------------------
-- Organisation and login
------------------------------------------------------------------------------------------------

CREATE TABLE 职能部门类别 (
    部门类别代号 TEXT NOT NULL PRIMARY KEY,
    部门类别名称 TEXT
);

CREATE TABLE 职能部门new (
    职能部门编号 TEXT NOT NULL PRIMARY KEY,          -- hierarchical digits: '01', '0101'
    职能部门名称 TEXT,
    职能部门类别代号 TEXT NOT NULL REFERENCES 职能部门类别 (部门类别代号),
    终止日期 TEXT,                                   -- NULL = current
    显示协调位置 INTEGER,                            -- sibling order of the roster tree
    职能部门ID INTEGER,
    起始日期 TEXT,
    序号 INTEGER
);

-- Dated parent links; the row with the greatest 起始日期 is the current one, even a future one.
CREATE TABLE 上级部门new (
    职能部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    上级部门编号 TEXT REFERENCES 职能部门new (职能部门编号),   -- NULL or '' = root
    起始日期 TEXT NOT NULL,
    终止日期 TEXT,
    UNIQUE (职能部门编号, 起始日期)
);

CREATE TABLE 岗位类别 (
    岗位类别编号 TEXT NOT NULL PRIMARY KEY,
    岗位类别名称 TEXT                                -- read unqualified: no other table may have it
);

CREATE TABLE 员工类别 (
    类别名称 TEXT NOT NULL PRIMARY KEY,
    人事部门修改 INTEGER
);

CREATE TABLE 员工档案 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    工号 TEXT NOT NULL UNIQUE,                       -- digits; the login name
    帐号密码 TEXT,
    姓名 TEXT,
    离职日期 TEXT,                                   -- NULL = employed
    岗位编号 TEXT REFERENCES 岗位信息new (岗位代号),  -- main post; NULL = no post
    正式工号 TEXT,
    临时工号 TEXT,
    员工类别 TEXT REFERENCES 员工类别 (类别名称),
    身份证号码 TEXT,
    性别 TEXT,
    出生日期 TEXT,
    民族 TEXT,
    籍贯 TEXT,
    婚姻状况 TEXT,
    家庭地址 TEXT,
    手机号码 TEXT,
    紧急联系人 TEXT,
    紧急联系电话 TEXT,
    学历 TEXT,
    职称 TEXT,
    技能等级 TEXT,
    政治面貌 TEXT,
    工种 TEXT,
    合同类型 TEXT,                                   -- the employee's contract kind
    类型 TEXT,
    职务职位 TEXT,
    参加工作日期 TEXT,
    入职日期 TEXT,
    岗位薪金 NUMERIC
);

CREATE TABLE 岗位信息new (
    岗位代号 TEXT NOT NULL PRIMARY KEY,
    岗位名称 TEXT,
    职能部门代号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    岗位类别代号 TEXT NOT NULL REFERENCES 岗位类别 (岗位类别编号),
    工号 TEXT REFERENCES 员工档案 (工号)             -- current holder
);

CREATE TABLE 岗位员工new (
    ID INTEGER PRIMARY KEY,                          -- (demo)
    员工代号 TEXT NOT NULL REFERENCES 员工档案 (工号),
    岗位代号 TEXT NOT NULL REFERENCES 岗位信息new (岗位代号),
    主要岗位 INTEGER,                                -- 1 main, 0 part-time
    离岗日期 TEXT                                    -- NULL = current
);

------------------------------------------------------------------------------------------------
-- Permissions
------------------------------------------------------------------------------------------------

CREATE TABLE 岗位权限设置 (
    ID INTEGER NOT NULL PRIMARY KEY,
    组代号 TEXT NOT NULL,                            -- = GroupPrivilege.GroupID
    岗位代号 TEXT NOT NULL REFERENCES 岗位信息new (岗位代号),
    授权 INTEGER                                     -- 1 = granted
);

CREATE TABLE GroupPrivilege (
    GroupID TEXT NOT NULL,
    FormName TEXT NOT NULL,                          -- menu entry name, matched exactly
    Popedom INTEGER NOT NULL,                        -- 0 forbid, other allow
    Memo TEXT NOT NULL                               -- program (executable base name)
);

CREATE TABLE 专项审核权限表 (
    ID INTEGER NOT NULL PRIMARY KEY,
    类型 TEXT NOT NULL,                              -- '商用项目管理', '合同管理', '人事'
    部门代号 TEXT REFERENCES 职能部门new (职能部门编号),
    岗位代号 TEXT REFERENCES 岗位信息new (岗位代号)
);

------------------------------------------------------------------------------------------------
-- Offices, buildings, units, owners
------------------------------------------------------------------------------------------------

CREATE TABLE 设置管理处 (
    GYD_DH TEXT NOT NULL PRIMARY KEY,                -- two characters
    GYD_Name TEXT,
    商用物业 INTEGER NOT NULL CHECK (商用物业 IN (0, 1)),
    对应部门代号 TEXT REFERENCES 职能部门new (职能部门编号)
);

CREATE TABLE 职能部门对应管理项目设置 (
    ID INTEGER PRIMARY KEY,                          -- (demo)
    职能部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    管理处代号 TEXT NOT NULL REFERENCES 设置管理处 (GYD_DH),
    终止日期 TEXT                                    -- NULL = current
);

CREATE TABLE 楼表 (
    L_ID INTEGER NOT NULL PRIMARY KEY,
    管理处 TEXT NOT NULL REFERENCES 设置管理处 (GYD_DH),
    楼编号 TEXT,
    地址1 TEXT,
    字1 TEXT,
    地址2 TEXT,
    字2 TEXT,
    地址3 TEXT,
    字3 TEXT,
    地址4 TEXT,
    字4 TEXT,
    路 TEXT NOT NULL,
    弄 TEXT,
    支弄 TEXT,
    号 TEXT,
    开始日期 TEXT,
    终止日期 TEXT
);

CREATE TABLE 室表 (
    S_ID INTEGER NOT NULL PRIMARY KEY,
    L_ID INTEGER NOT NULL REFERENCES 楼表 (L_ID),
    室 TEXT NOT NULL,
    字 TEXT,
    层次 TEXT,
    建筑面积 NUMERIC,
    装修日期 TEXT,
    开始日期 TEXT,
    结束日期 TEXT
);

CREATE TABLE 业主表 (
    ZH_ID INTEGER NOT NULL PRIMARY KEY,
    S_ID INTEGER NOT NULL REFERENCES 室表 (S_ID)
);

CREATE TABLE YWH (
    YWH_ID INTEGER NOT NULL PRIMARY KEY,
    YWH_MC TEXT,
    GYD_DH TEXT NOT NULL REFERENCES 设置管理处 (GYD_DH)
);

CREATE TABLE YWH_FW (
    YWH_ID INTEGER NOT NULL REFERENCES YWH (YWH_ID),
    L_ID INTEGER NOT NULL REFERENCES 楼表 (L_ID),
    PRIMARY KEY (YWH_ID, L_ID)
);

CREATE TABLE 单元出租状态 (
    单元ID INTEGER NOT NULL REFERENCES 室表 (S_ID),
    状态 TEXT,                                       -- '可出租', '保留用房', other = own use
    设置日期 TEXT NOT NULL,
    终止日期 TEXT
);

CREATE TABLE 业主属性 (
    ID INTEGER PRIMARY KEY,
    编号 TEXT NOT NULL UNIQUE,
    性质 TEXT NOT NULL,
    颜色 INTEGER NOT NULL CHECK (颜色 <> 11451834),  -- BGR; the building header colour is taken
    LSH INTEGER
);

CREATE TABLE 业主信息 (
    业主编号 TEXT NOT NULL PRIMARY KEY,
    业主姓名 TEXT,
    业主属性 TEXT REFERENCES 业主属性 (编号)
);

CREATE TABLE 业主产业 (
    S_ID INTEGER NOT NULL REFERENCES 室表 (S_ID),
    业主编号 TEXT NOT NULL REFERENCES 业主信息 (业主编号),
    中止日期 TEXT                                    -- compared with date and time
);

------------------------------------------------------------------------------------------------
-- Charge items and property types
------------------------------------------------------------------------------------------------

CREATE TABLE SetupSFXM (
    DH TEXT NOT NULL PRIMARY KEY,                    -- two characters
    XM TEXT,
    收费类别 TEXT NOT NULL
);

CREATE TABLE FWXZK (
    FWXZ_DH TEXT NOT NULL PRIMARY KEY,
    FWXZ_XZ TEXT
);

------------------------------------------------------------------------------------------------
-- Customers
------------------------------------------------------------------------------------------------

CREATE TABLE 客户属性 (
    ID INTEGER PRIMARY KEY,
    编号 TEXT NOT NULL UNIQUE,
    性质 TEXT NOT NULL,
    颜色 INTEGER NOT NULL CHECK (颜色 <> 11451834),
    LSH INTEGER
);

CREATE TABLE 客户信息 (
    客户编号 TEXT NOT NULL PRIMARY KEY,
    客户名称 TEXT,
    客户属性 TEXT REFERENCES 客户属性 (编号),
    备注 TEXT,
    主营范围 TEXT
);

------------------------------------------------------------------------------------------------
-- Receipts, invoices, accounts and budgets
------------------------------------------------------------------------------------------------

CREATE TABLE 收款方式列表 (
    id INTEGER NOT NULL PRIMARY KEY,
    收款方式 TEXT NOT NULL
);

CREATE TABLE 票据类型 (
    票据类型代号 TEXT NOT NULL PRIMARY KEY,
    票据类型 TEXT,
    定额 NUMERIC,
    类别 TEXT,
    摘要 INTEGER,                                    -- flags, read unqualified: only here
    项目 INTEGER,
    单价 INTEGER,
    数量 INTEGER
);

CREATE TABLE 票据入库单 (
    入库单编号 TEXT NOT NULL PRIMARY KEY,
    票据类型编号 TEXT NOT NULL REFERENCES 票据类型 (票据类型代号)
);

CREATE TABLE 票据领用记录 (
    票据领用记录编号 TEXT NOT NULL PRIMARY KEY,
    领用部门代号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号)
);

CREATE TABLE 票据领用清单 (
    领用记录编号 TEXT NOT NULL REFERENCES 票据领用记录 (票据领用记录编号),
    入库单编号 TEXT NOT NULL REFERENCES 票据入库单 (入库单编号),
    核销日期 TEXT,
    归还日期 TEXT
);

CREATE TABLE 票据共用设置 (
    领用部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    共用部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号)
);

CREATE TABLE 票据 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    入库单编号 TEXT NOT NULL REFERENCES 票据入库单 (入库单编号),
    票据编号 TEXT NOT NULL,
    开票日期 TEXT,                                   -- NULL = form still free
    开票部门编号 TEXT REFERENCES 职能部门new (职能部门编号),
    付款人 TEXT,
    开票人 TEXT,
    金额 NUMERIC,
    收款日期 TEXT,
    预开 INTEGER,
    收款人 TEXT,
    收款方式 TEXT,
    内换票据编号 TEXT,
    内换日期 TEXT,
    被换票票据编号 TEXT,
    退票日期 TEXT,
    作废日期 TEXT,
    UNIQUE (入库单编号, 票据编号)
);

CREATE TABLE 财务科目 (
    科目代号 TEXT NOT NULL PRIMARY KEY,
    科目名称 TEXT,
    预算 INTEGER,
    非预算 INTEGER,
    冲成本 INTEGER,
    向公司借款 INTEGER,
    其他 INTEGER,
    支出项 INTEGER,
    科目属性 TEXT,
    费用类别 TEXT
);

CREATE TABLE 票据开票数据 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,            -- (demo)
    票据ID INTEGER NOT NULL REFERENCES 票据 (ID),
    票据编号 TEXT,
    入库单编号 TEXT,
    项目 TEXT,
    摘要 TEXT,
    单位 TEXT,
    数量 NUMERIC,
    单价 NUMERIC,
    金额 NUMERIC,
    收费项目代号 TEXT REFERENCES SetupSFXM (DH),
    科目代号 TEXT REFERENCES 财务科目 (科目代号)
);

CREATE TABLE 预算计划 (
    计划编号 TEXT NOT NULL PRIMARY KEY,
    部门代号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    年度 TEXT NOT NULL,
    审核通过 INTEGER,
    审核完成日期 TEXT
);

CREATE TABLE 预算详细 (
    计划编号 TEXT NOT NULL REFERENCES 预算计划 (计划编号),
    科目代码 TEXT NOT NULL REFERENCES 财务科目 (科目代号),
    公式 TEXT,
    数据代号 TEXT
);

------------------------------------------------------------------------------------------------
-- Contracts and their plans
------------------------------------------------------------------------------------------------

CREATE TABLE 合同类型 (
    合同类型编号 TEXT NOT NULL PRIMARY KEY,
    合同类型 TEXT NOT NULL,                          -- '租赁合同' = lease
    合同类别 TEXT NOT NULL,                          -- '收款合同' / '付款合同'
    对应科目 TEXT NOT NULL
);

CREATE TABLE 合同信息 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同编号 TEXT NOT NULL UNIQUE,
    合同名称 TEXT NOT NULL,
    合同类型 TEXT NOT NULL REFERENCES 合同类型 (合同类型编号),
    对应部门 TEXT REFERENCES 职能部门new (职能部门编号),
    客户编号 TEXT REFERENCES 客户信息 (客户编号),
    合同金额 NUMERIC NOT NULL,
    面积 NUMERIC,
    座落 TEXT,
    对方单位 TEXT,
    对方开户行 TEXT,
    对方帐号 TEXT,
    合同签订日期 TEXT,
    合同生效日期 TEXT,                               -- contract dates
    合同期限 INTEGER,                                -- months
    合同终止日期 TEXT,
    合同中止日期 TEXT,                               -- NULL = not ended early
    合同状态 TEXT,
    签约人 TEXT,
    对方签约人 TEXT,
    对应续约合同编号 TEXT,
    提交日期 TEXT,
    流转结束日期 TEXT,
    流转通过 INTEGER,
    起租日期 TEXT,                                   -- lease dates
    终止日期 TEXT
);

CREATE TABLE 合同单元信息 (
    合同ID INTEGER NOT NULL REFERENCES 合同信息 (ID),
    单元ID INTEGER NOT NULL REFERENCES 室表 (S_ID),  -- the first unit is MIN(单元ID)
    起始日期 TEXT NOT NULL,
    终止日期 TEXT
);

CREATE TABLE 合同收费标准设置 (
    合同编号 TEXT NOT NULL REFERENCES 合同信息 (合同编号),
    收费项目代号 TEXT REFERENCES SetupSFXM (DH),
    收费项目名称 TEXT,
    起始日期 TEXT,
    终止日期 TEXT,
    单价 NUMERIC,
    固定金额 NUMERIC,
    按天计费 INTEGER,
    按数量 INTEGER,
    按面积 INTEGER,
    按抄见数 INTEGER
);

CREATE TABLE 合同收款计划表 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同编号 TEXT NOT NULL REFERENCES 合同信息 (合同编号),
    收款日期 TEXT NOT NULL,
    收款金额 NUMERIC NOT NULL,
    余额 NUMERIC
);

CREATE TABLE 合同收款记录 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    合同收款计划ID INTEGER NOT NULL REFERENCES 合同收款计划表 (ID),
    收款日期 TEXT,
    收款金额 NUMERIC,
    票据编号 TEXT,
    入库单编号 TEXT,
    科目代号 TEXT REFERENCES 财务科目 (科目代号),
    备注 TEXT
);

CREATE TABLE 合同付款计划表 (
    ID INTEGER NOT NULL PRIMARY KEY,
    合同编号 TEXT NOT NULL REFERENCES 合同信息 (合同编号),
    付款日期 TEXT NOT NULL,
    付款金额 NUMERIC NOT NULL,
    余额 NUMERIC
);

CREATE TABLE 合同付款记录 (
    ID INTEGER PRIMARY KEY,                          -- (demo)
    合同付款计划ID INTEGER NOT NULL REFERENCES 合同付款计划表 (ID),
    付款日期 TEXT,
    付款金额 NUMERIC,
    作废 INTEGER NOT NULL,                           -- 0 valid
    凭证编号 TEXT,
    支付确认单编号 TEXT
);

CREATE TABLE 合同履行计划表 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    合同编号 TEXT NOT NULL REFERENCES 合同信息 (合同编号),
    阶段 TEXT,
    要求 TEXT,
    时间节点 TEXT,
    完成情况 TEXT,
    检查人 TEXT,
    检查日期 TEXT
);

------------------------------------------------------------------------------------------------
-- Parking
------------------------------------------------------------------------------------------------

CREATE TABLE 车库名 (
    ID INTEGER NOT NULL PRIMARY KEY,
    管理处 TEXT NOT NULL REFERENCES 设置管理处 (GYD_DH),
    车库编号 TEXT NOT NULL,
    车库名 TEXT,
    UNIQUE (管理处, 车库编号)
);

CREATE TABLE 车位申请登记表 (
    登记ID INTEGER NOT NULL PRIMARY KEY,
    管理处 TEXT NOT NULL REFERENCES 设置管理处 (GYD_DH),
    车库编号 TEXT NOT NULL,
    车位编号 TEXT,                                   -- NULL = no fixed space
    地址 TEXT,
    车主姓名 TEXT,
    牌照号 TEXT,
    FOREIGN KEY (管理处, 车库编号) REFERENCES 车库名 (管理处, 车库编号)
);

CREATE TABLE 车位说明表 (
    ID INTEGER NOT NULL PRIMARY KEY,
    管理处 TEXT NOT NULL,
    车库编号 TEXT NOT NULL,
    车位编号 TEXT,
    FOREIGN KEY (管理处, 车库编号) REFERENCES 车库名 (管理处, 车库编号)
);

CREATE TABLE 车位产权 (
    ID INTEGER NOT NULL PRIMARY KEY,                 -- = WYZJ.CW_ID
    车位ID INTEGER NOT NULL REFERENCES 车位说明表 (ID),
    产权人 TEXT,
    车牌号 TEXT
);

------------------------------------------------------------------------------------------------
-- Bills and opening balances
------------------------------------------------------------------------------------------------

CREATE TABLE WYZJ (
    ZJ_ID INTEGER PRIMARY KEY,                       -- (demo)
    ZJ_CNY TEXT NOT NULL CHECK (length(ZJ_CNY) = 6 AND ZJ_CNY NOT GLOB '*[^0-9]*'),
    ZJ_JE NUMERIC NOT NULL,
    ZJ_LX TEXT NOT NULL REFERENCES SetupSFXM (DH),
    FWXZ_DH TEXT REFERENCES FWXZK (FWXZ_DH),
    Zh_ID INTEGER REFERENCES 业主表 (ZH_ID),
    合同编号 TEXT REFERENCES 合同信息 (合同编号),     -- NULL = not a contract bill
    DJ_ID INTEGER REFERENCES 车位申请登记表 (登记ID),
    CW_ID INTEGER REFERENCES 车位产权 (ID),
    ZJ_SKRQ TEXT,                                    -- collected; NULL = unpaid
    ZJ_TKRQ TEXT,                                    -- refunded
    ZJ_BDRQ TEXT,                                    -- change date: receivable from its month on
    ZJ_JZRQ TEXT,                                    -- early lease end date
    ZJ_TZRQ TEXT,                                    -- date the early end was entered
    收款人 TEXT,
    收款方式 TEXT,
    票据入库单编号 TEXT,                             -- NULL or '' = no form
    发票号码 TEXT,
    -- one placement path per bill, so no bill is listed twice
    CHECK ((合同编号 IS NOT NULL) + (DJ_ID IS NOT NULL) + (CW_ID IS NOT NULL) <= 1)
);

CREATE TABLE WYZQ (
    QC_ID INTEGER NOT NULL PRIMARY KEY,
    ZH_ID INTEGER NOT NULL REFERENCES 业主表 (ZH_ID),
    QC_LX TEXT NOT NULL REFERENCES SetupSFXM (DH),
    FWXZ_DH TEXT REFERENCES FWXZK (FWXZ_DH),
    QC_yszj NUMERIC NOT NULL
);

CREATE TABLE WYSZ (
    SZ_ID INTEGER PRIMARY KEY,                       -- (demo)
    QC_ID INTEGER NOT NULL REFERENCES WYZQ (QC_ID),
    SZ_je NUMERIC NOT NULL,
    SZ_SZRQ TEXT NOT NULL
);

------------------------------------------------------------------------------------------------
-- Payroll
------------------------------------------------------------------------------------------------

CREATE TABLE 工资分类 (
    分类编号 TEXT NOT NULL PRIMARY KEY CHECK (分类编号 <> 'GDS'),   -- 'GDS' keys the classless node
    分类名称 TEXT
);

CREATE TABLE 工资项目 (
    项目编号 TEXT NOT NULL PRIMARY KEY,
    项目名称 TEXT,                                   -- becomes a column alias: no quotes
    分类编号 TEXT REFERENCES 工资分类 (分类编号)      -- NULL = classless
);

CREATE TABLE 工资单 (
    工资单编号 TEXT NOT NULL PRIMARY KEY,
    年月 TEXT NOT NULL CHECK (length(年月) = 6)
);

CREATE TABLE 工资单明细 (
    明细ID INTEGER NOT NULL PRIMARY KEY,
    工资单编号 TEXT NOT NULL REFERENCES 工资单 (工资单编号),
    部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    应发金额 NUMERIC,
    实发金额 NUMERIC
);

CREATE TABLE 工资单项目明细 (
    ID INTEGER PRIMARY KEY,                          -- (demo)
    明细ID INTEGER NOT NULL REFERENCES 工资单明细 (明细ID),
    部门编号 TEXT NOT NULL REFERENCES 职能部门new (职能部门编号),
    员工编号 TEXT NOT NULL REFERENCES 员工档案 (工号),
    工资项目编号 TEXT NOT NULL REFERENCES 工资项目 (项目编号),
    金额 NUMERIC
);

------------------------------------------------------------------------------------------------
-- Personnel
------------------------------------------------------------------------------------------------

CREATE TABLE 员工合同信息 (
    合同编号 TEXT,                                   -- the employee contract's own number
    员工编号 TEXT NOT NULL REFERENCES 员工档案 (工号),
    合同起始日期 TEXT,
    合同终止日期 TEXT,
    提交日期 TEXT,
    通过 INTEGER,
    流转结束日期 TEXT,
    合同中止日期 TEXT                                -- NULL = current
);

CREATE TABLE 编辑列表信息 (
    Index_Text TEXT NOT NULL,                        -- '学历', '职称', '技术能级', '工种', '政治面貌'
    NewAdd_Text TEXT NOT NULL
);

------------------------------------------------------------------------------------------------
-- Views
------------------------------------------------------------------------------------------------

-- Residential bills, placed through the owner account, unit and building: the same path as the
-- opening balances of the arrears run, so a bill and its opening balance land in one office.
CREATE VIEW 单据视图 AS
SELECT WYZJ.ZJ_ID, 楼表.管理处 AS 管理处, WYZJ.FWXZ_DH AS fwxz_dh, WYZJ.ZJ_LX AS ZJ_LX,
       WYZJ.ZJ_JE, WYZJ.ZJ_CNY, WYZJ.ZJ_SKRQ, WYZJ.ZJ_TKRQ,
       WYZJ.ZJ_BDRQ, WYZJ.ZJ_JZRQ, WYZJ.ZJ_TZRQ
FROM WYZJ
JOIN 业主表     ON 业主表.ZH_ID = WYZJ.Zh_ID
JOIN 室表       ON 室表.S_ID = 业主表.S_ID
JOIN 楼表       ON 楼表.L_ID = 室表.L_ID
JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处
WHERE 设置管理处.商用物业 = 0;

-- Commercial bills: contract bills through the contract's first unit (as the monthly report's
-- office grouping places them), then renters' and owners' parking through their garage office.
-- The IS NULL guards keep every bill in at most one branch.
CREATE VIEW 商用_单据视图 AS
SELECT WYZJ.ZJ_ID, 楼表.管理处 AS 管理处, WYZJ.ZJ_LX AS ZJ_LX, WYZJ.ZJ_JE, WYZJ.ZJ_CNY,
       WYZJ.ZJ_SKRQ, WYZJ.ZJ_TKRQ, WYZJ.ZJ_BDRQ, WYZJ.ZJ_JZRQ, WYZJ.ZJ_TZRQ
FROM WYZJ
JOIN 合同信息 ON 合同信息.合同编号 = WYZJ.合同编号
JOIN (SELECT 合同ID, MIN(单元ID) AS 单元ID FROM 合同单元信息 GROUP BY 合同ID) AS HD
     ON HD.合同ID = 合同信息.ID
JOIN 室表       ON 室表.S_ID = HD.单元ID
JOIN 楼表       ON 楼表.L_ID = 室表.L_ID
JOIN 设置管理处 ON 设置管理处.GYD_DH = 楼表.管理处
WHERE 设置管理处.商用物业 = 1
UNION ALL
SELECT WYZJ.ZJ_ID, 车位申请登记表.管理处, WYZJ.ZJ_LX, WYZJ.ZJ_JE, WYZJ.ZJ_CNY,
       WYZJ.ZJ_SKRQ, WYZJ.ZJ_TKRQ, WYZJ.ZJ_BDRQ, WYZJ.ZJ_JZRQ, WYZJ.ZJ_TZRQ
FROM WYZJ
JOIN 车位申请登记表 ON 车位申请登记表.登记ID = WYZJ.DJ_ID
JOIN 设置管理处     ON 设置管理处.GYD_DH = 车位申请登记表.管理处
WHERE 设置管理处.商用物业 = 1 AND WYZJ.合同编号 IS NULL
UNION ALL
SELECT WYZJ.ZJ_ID, 车位说明表.管理处, WYZJ.ZJ_LX, WYZJ.ZJ_JE, WYZJ.ZJ_CNY,
       WYZJ.ZJ_SKRQ, WYZJ.ZJ_TKRQ, WYZJ.ZJ_BDRQ, WYZJ.ZJ_JZRQ, WYZJ.ZJ_TZRQ
FROM WYZJ
JOIN 车位产权   ON 车位产权.ID = WYZJ.CW_ID
JOIN 车位说明表 ON 车位说明表.ID = 车位产权.车位ID
JOIN 设置管理处 ON 设置管理处.GYD_DH = 车位说明表.管理处
WHERE 设置管理处.商用物业 = 1 AND WYZJ.合同编号 IS NULL AND WYZJ.DJ_ID IS NULL;

------------------------------------------------------------------------------------------------
-- Indexes: the constraint first, then the columns the reports filter and join on
------------------------------------------------------------------------------------------------

-- A duplicate current pair would list the office twice: a duplicate tree key.
CREATE UNIQUE INDEX ux_部门管理处_当前 ON 职能部门对应管理项目设置 (职能部门编号, 管理处代号)
    WHERE 终止日期 IS NULL;

CREATE INDEX ix_部门管理处_管理处 ON 职能部门对应管理项目设置 (管理处代号);
CREATE INDEX ix_上级部门_上级 ON 上级部门new (上级部门编号);
CREATE INDEX ix_岗位信息_工号 ON 岗位信息new (工号);
CREATE INDEX ix_岗位信息_部门 ON 岗位信息new (职能部门代号);
CREATE INDEX ix_岗位员工_员工 ON 岗位员工new (员工代号);
CREATE INDEX ix_岗位员工_岗位 ON 岗位员工new (岗位代号);
CREATE INDEX ix_岗位权限_岗位 ON 岗位权限设置 (岗位代号);
CREATE INDEX ix_专项审核_部门 ON 专项审核权限表 (部门代号, 类型);

CREATE INDEX ix_楼表_管理处 ON 楼表 (管理处);
CREATE INDEX ix_室表_楼 ON 室表 (L_ID);
CREATE INDEX ix_业主表_室 ON 业主表 (S_ID);
CREATE INDEX ix_YWH_管理处 ON YWH (GYD_DH);
CREATE INDEX ix_YWH_FW_楼 ON YWH_FW (L_ID);
CREATE INDEX ix_出租状态_单元 ON 单元出租状态 (单元ID);
CREATE INDEX ix_业主产业_室 ON 业主产业 (S_ID);

CREATE INDEX ix_WYZJ_月 ON WYZJ (ZJ_CNY);
CREATE INDEX ix_WYZJ_账户 ON WYZJ (Zh_ID);
CREATE INDEX ix_WYZJ_合同 ON WYZJ (合同编号);
CREATE INDEX ix_WYZJ_登记 ON WYZJ (DJ_ID);
CREATE INDEX ix_WYZJ_产权 ON WYZJ (CW_ID);
CREATE INDEX ix_WYZQ_账户 ON WYZQ (ZH_ID);
CREATE INDEX ix_WYSZ_期初 ON WYSZ (QC_ID);

CREATE INDEX ix_票据_部门日期 ON 票据 (开票部门编号, 收款日期);
CREATE INDEX ix_票据开票数据_票据 ON 票据开票数据 (票据ID);

CREATE INDEX ix_合同信息_类型 ON 合同信息 (合同类型);
CREATE INDEX ix_合同单元_合同 ON 合同单元信息 (合同ID);
CREATE INDEX ix_合同单元_单元 ON 合同单元信息 (单元ID);
CREATE INDEX ix_收费标准_合同 ON 合同收费标准设置 (合同编号);
CREATE INDEX ix_收款计划_合同 ON 合同收款计划表 (合同编号);
CREATE INDEX ix_收款计划_日期 ON 合同收款计划表 (收款日期);
CREATE INDEX ix_收款记录_计划 ON 合同收款记录 (合同收款计划ID);
CREATE INDEX ix_付款计划_合同 ON 合同付款计划表 (合同编号);
CREATE INDEX ix_付款计划_日期 ON 合同付款计划表 (付款日期);
CREATE INDEX ix_付款记录_计划 ON 合同付款记录 (合同付款计划ID);
CREATE INDEX ix_履行计划_合同 ON 合同履行计划表 (合同编号);

CREATE INDEX ix_车位登记_管理处 ON 车位申请登记表 (管理处, 车库编号);
CREATE INDEX ix_车位说明_管理处 ON 车位说明表 (管理处, 车库编号);
CREATE INDEX ix_车位产权_车位 ON 车位产权 (车位ID);

CREATE INDEX ix_工资单_年月 ON 工资单 (年月);
CREATE INDEX ix_工资单明细_工资单 ON 工资单明细 (工资单编号);
CREATE INDEX ix_工资单明细_部门 ON 工资单明细 (部门编号);
CREATE INDEX ix_工资项目明细_明细 ON 工资单项目明细 (明细ID);
CREATE INDEX ix_工资项目明细_部门 ON 工资单项目明细 (部门编号);
CREATE INDEX ix_工资项目明细_员工 ON 工资单项目明细 (员工编号);

CREATE INDEX ix_员工合同_员工 ON 员工合同信息 (员工编号);
CREATE INDEX ix_编辑列表_名称 ON 编辑列表信息 (Index_Text);
