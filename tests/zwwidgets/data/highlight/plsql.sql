-- PL/SQL block
DECLARE
    v_count PLS_INTEGER := 0;
BEGIN
    SELECT COUNT(*) INTO v_count FROM emp WHERE ename = 'O''Brien';
    /* report
       the count */
    DBMS_OUTPUT.PUT_LINE('count: ' || v_count);
EXCEPTION
    WHEN NO_DATA_FOUND THEN NULL;
END;
